/*
 * Converts rotations between Euler degrees, axis and angle, basis vectors and quaternions, blends
 * and steps values, and builds and inverts matrices. Angles are taken and returned in degrees and
 * turned into radians inside. slerp and rotate_towards both rest on slerp_unclamped, and a view
 * matrix is the inverse of the camera's trs matrix. No state is kept here: smooth_damp stores its
 * velocity in the caller's variable, which has to be passed back on the next call.
 */
#include "platform/core/math.h"

namespace afus {

Quat Quat::from_euler(Vec3 d) {
    auto axis = [](float deg, float ax, float ay, float az) {
        float h = deg * kDegToRad * 0.5f;
        float s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    // The rightmost factor acts first. For (0, 90, 0) the result is about (0, 0.707, 0, 0.707),
    // which turns +z to +x.
    return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Vec3 Quat::euler() const {
    // Matrix elements of R = Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);
    // Rounding can push the element slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Near a pitch of 90 or -90 degrees both arguments of each atan2 below shrink towards zero, so
    // yaw and roll can no longer be told apart.
    if (std::fabs(sx) < 0.9999999f) {
        float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
        float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole turn into yaw.
        float m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap_degrees_360(ex * kRadToDeg), wrap_degrees_360(ey * kRadToDeg), wrap_degrees_360(ez * kRadToDeg)};
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // normalized() gives a zero vector for a very short axis, which has no direction to turn
    // about.
    if (n.length_squared() == 0) return identity();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Each branch divides by four times a quaternion component that is well away from zero, chosen
// from the trace and the diagonal. For a half turn about x the diagonal is 1, -1, -1, so the trace
// is -1, s is 4 and q is (1, 0, 0, 0).
static Quat from_basis(Vec3 r, Vec3 u, Vec3 f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length_squared() == 0) return identity();
    // The operand order gives a left-handed basis: up +y crossed with forward +z is right +x.
    // Swapping it would mirror the result.
    Vec3 r = cross(up, f);
    if (r.length_squared() < 1e-10f) {
        // Forward parallel to up: turn from +z to forward directly.
        return from_to_rotation(Vec3::forward(), f);
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    return from_basis(r, u, f);
}

Quat Quat::from_to_rotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite directions the cross product vanishes, so any perpendicular axis will do for
    // the half turn. World up is the fallback when the direction lies along world right.
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.length_squared() < 1e-6f) axis = cross(Vec3::up(), a);
        return angle_axis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    // Cross product and 1 + cosine are the half-angle quaternion up to length, so no trigonometry
    // is needed. From +z to +x this is (0, 1, 0, 1) before normalising.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float angle_between(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the minimum keeps acos in its
    // domain.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 0.000001f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quat slerp_unclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // Negating b keeps its rotation but puts it on the same side as a, which makes the blend take
    // the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // At small angles sin(theta) nears zero and the division below loses accuracy, while a
    // straight blend is almost identical.
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat slerp(Quat a, Quat b, float t) { return slerp_unclamped(a, b, clamp01(t)); }

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    float angle = angle_between(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return slerp_unclamped(from, to, std::min(1.0f, max_degrees / angle));
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_step) {
    Vec3 d = target - current;
    float sq = d.length_squared();
    // A negative max_step skips the distance test and moves away from the target; the zero test
    // avoids dividing by a zero length.
    if (sq == 0 || (max_step >= 0 && sq <= max_step * max_step)) return target;
    return current + d / std::sqrt(sq) * max_step;
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    // Approximates exp(-x) without calling exp. From 0 towards 10 at rest, with smooth_time 1 and
    // dt 0.1, x is 0.2 and e about 0.819, giving a position near 0.17 and a velocity near 3.28.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original_target = target;
    float max_change = max_speed * smooth_time;
    // Limiting the gap is what limits the speed; target is then moved to match, and the real one
    // is kept for the overshoot test.
    change = std::clamp(change, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target from either side; the value then lands on it
    // and the velocity becomes zero.
    if ((original_target - current > 0.0f) == (out > original_target)) {
        out = original_target;
        velocity = dt > 0 ? (out - original_target) / dt : 0.0f;
    }
    return out;
}

// Each axis is damped separately, so max_speed applies per axis and not to the length of the
// velocity.
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt, float max_speed) {
    return {smooth_damp(current.x, target.x, velocity.x, smooth_time, dt, max_speed),
            smooth_damp(current.y, target.y, velocity.y, smooth_time, dt, max_speed),
            smooth_damp(current.z, target.z, velocity.z, smooth_time, dt, max_speed)};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    // The columns are the rotated axes, each stretched by its scale, so scale acts before rotation
    // and translation comes last.
    Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
    r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z; r.m[0][3] = 0;
    r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z; r.m[1][3] = 0;
    r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z; r.m[2][3] = 0;
    r.m[3][0] = t.x;  r.m[3][1] = t.y;  r.m[3][2] = t.z;  r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::perspective(float fov_y, float aspect, float n, float f) {
    // Left-handed view space (+z forward) into OpenGL clip space.
    Mat4 r;
    float t = 1.0f / std::tan(fov_y * kDegToRad * 0.5f);
    r.m[0][0] = t / aspect; r.m[1][1] = t;
    // Clip w becomes view z through m[2][3]. With n = 1 and f = 3 the terms are 2 and -3, so z = 1
    // maps to -1 and z = 3 to 1 after the divide.
    r.m[2][2] = (f + n) / (f - n); r.m[2][3] = 1;
    r.m[3][2] = -2 * f * n / (f - n); r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::orthographic(float l, float rr, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2 / (rr - l); r.m[1][1] = 2 / (t - b); r.m[2][2] = 2 / (f - n);
    r.m[3][0] = -(rr + l) / (rr - l); r.m[3][1] = -(t + b) / (t - b); r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    return trs(position, rotation, Vec3::one()).affine_inverse();
}

// Applied to a point, the product runs o first and then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

// Ignores the fourth row and does no perspective divide, so it suits affine matrices, not a
// projection.
Vec3 Mat4::transform_point(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out translation but keeps scale, so the result may not be unit length.
Vec3 Mat4::transform_direction(Vec3 d) const {
    return {m[0][0] * d.x + m[1][0] * d.y + m[2][0] * d.z,
            m[0][1] * d.x + m[1][1] * d.y + m[2][1] * d.z,
            m[0][2] * d.x + m[1][2] * d.y + m[2][2] * d.z};
}

Mat4 Mat4::affine_inverse() const {
    // Invert the upper 3x3 by cofactors, then the translation.
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A scale of zero on one axis cannot be undone; the caller gets identity and no error.
    if (std::fabs(det) < 1e-20f) return identity();
    float inv = 1.0f / det;
    Mat4 r;
    r.m[0][0] = A * inv;                 r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv;                 r.m[1][1] = (a * i - c * g) * inv;  r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv;                 r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
    Vec3 t{m[3][0], m[3][1], m[3][2]};
    // Undoing p = M * q + t needs -(inverse M) * t, so the 3x3 part of r must be filled in before
    // this call.
    Vec3 it = r.transform_direction(t);
    r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0; r.m[3][3] = 1;
    return r;
}

}  // namespace afus
