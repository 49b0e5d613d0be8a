/*
 * Checks the rotation, blending and matrix helpers against values worked out by hand. Euler angles
 * are in degrees and are tested both by rotating vectors and by converting to a quaternion and
 * back. Exact comparison is used where a function must land on its target, and tolerances where
 * float rounding is expected.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace afus {
namespace {

TEST(EulerConvention, RotatesAboutZThenXThenY) {
    // Z first: (1,0,0) -> (0,1,0); then X 90: (0,1,0) -> (0,0,1); then Y 90: (0,0,1) -> (1,0,0).
    Vec3 v = Quat::from_euler(90, 90, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    Vec3 f = Quat::from_euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);  // yaw 90 faces +x
}

TEST(EulerConvention, RoundTripsAndReadsBackInZeroTo360) {
    // out is the same angle brought into 0 to 360: -10 reads back as 350, and 725 as 5 after two
    // full turns.
    struct Case { Vec3 in, out; };
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},      {{10, 20, 30}, {10, 20, 30}}, {{-10, -90, 0}, {350, 270, 0}},
        {{0, 725, 0}, {0, 5, 0}},      {{45, 0, -45}, {45, 0, 315}}, {{0, 0, 0}, {0, 0, 0}},
        {{80, 200, 170}, {80, 200, 170}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::from_euler(c.in).euler();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            float d = std::fabs(e[i] - c.out[i]);
            // Readings on either side of the wrap count as equal: 359.9999 for an expected 0
            // differs by almost 360 but is the same angle.
            EXPECT_TRUE(d < 1e-3f || std::fabs(d - 360) < 1e-3f) << "axis " << i << " of (" << c.in.x << ", "
                                                                  << c.in.y << ", " << c.in.z << "): " << e[i];
        }
    }
}

TEST(Blends, MoveTowardsLandsExactlyOnTarget) {
    EXPECT_EQ(move_towards(0.0f, 1.0f, 0.4f), 0.4f);
    // Only 0.1 is left and the step is 0.4, so the result stops at the target instead of
    // overshooting to 1.3.
    EXPECT_EQ(move_towards(0.9f, 1.0f, 0.4f), 1.0f);
    Vec3 p = move_towards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 10.0f);
    // Vec3's == tolerates small differences, so exactly_equals is needed to show there is no
    // residue.
    EXPECT_TRUE(p.exactly_equals(Vec3{3, 4, 0}));
    Vec3 q = move_towards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 1.0f);
    EXPECT_NEAR(q.length(), 1.0f, 1e-6);
}

TEST(Blends, LinearBlendClampsAndPositionsCompareWithThreshold) {
    EXPECT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // The comparison works on squared distance: 5e-6 apart gives 2.5e-11, 2e-5 apart gives 4e-10,
    // and the threshold lies between them.
    EXPECT_TRUE((Vec3{1, 2, 3} == Vec3{1, 2, 3.000005f}));   // 2.5e-11 below the threshold
    EXPECT_FALSE((Vec3{1, 2, 3} == Vec3{1, 2, 3.00002f}));   // 4e-10 above it
}

TEST(Blends, QuaternionAnglesAndLookRotation) {
    Quat a = Quat::from_euler(0, 0, 0), b = Quat::from_euler(0, 90, 0);
    EXPECT_NEAR(angle_between(a, b), 90.0f, 1e-3);
    EXPECT_EQ(angle_between(b, b), 0.0f);
    EXPECT_NEAR(angle_between(slerp(a, b, 0.5f), a), 45.0f, 1e-3);
    EXPECT_NEAR(angle_between(nlerp(a, b, 0.5f), a), 45.0f, 1e-2);
    Quat look = Quat::look_rotation(Vec3{1, 0, 0});
    EXPECT_NEAR(look.euler().y, 90.0f, 1e-3);
    // A zero vector has no direction to look in, so the identity rotation is returned.
    EXPECT_EQ(Quat::look_rotation(Vec3{}), Quat::identity());
}

TEST(Matrices, AffineInverseUndoesTrs) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::from_euler(10, 20, 30), {2, 3, 4});
    Vec3 p{0.5f, -1, 7};
    // Sends a point through translation, rotation and uneven scale and back, so an error in any
    // one of them shows in the result.
    Vec3 back = m.affine_inverse().transform_point(m.transform_point(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
}

}  // namespace
}  // namespace afus
