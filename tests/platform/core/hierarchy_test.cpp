/*
 * Checks how objects in a World behave as a tree: poses under a parent, searches up and down,
 * copies of templates and refused calls. Each test builds its own World, so no objects carry over
 * to the next. Poses are compared with a small tolerance because rotations leave rounding errors,
 * while found objects and components are compared by address. The last test also captures the log,
 * since a refused call is reported there and must leave the tree as it was.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "test_components.h"

namespace afus {
namespace {

using test::Quiet;
using test::Recorder;

void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Hierarchy, ParentingKeepsTheWorldPoseOrTheLocalOne) {
    World world;
    Object& parent = world.create_object("parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().set_local_scale({2, 2, 2});
    Object& a = world.create_object("a");
    a.transform().set_position({1, 2, 3});
    // With true, the local pose has to be recomputed against the moved, turned and scaled parent
    // so that the world position stays put.
    a.set_parent(&parent, true);
    expect_near(a.transform().position(), {1, 2, 3});
    Object& b = world.create_object("b");
    // With false below, this position is reread as local to the parent: scaled by 2 it is (2, 0,
    // 0), turned by the yaw (0, 0, -2), then moved by the parent to (10, 0, -2).
    b.transform().set_position({1, 0, 0});
    b.set_parent(&parent, false);
    expect_near(b.transform().local_position(), {1, 0, 0});
    expect_near(b.transform().position(), {10, 0, -2});  // yaw 90 turns +x into -z, scale 2
    // Without a second argument the world pose is kept.
    a.set_parent(nullptr);
    expect_near(a.transform().position(), {1, 2, 3});
    // The parent and the released a; b still hangs under the parent.
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST(Hierarchy, PointsAndDirectionsBetweenSpaces) {
    World world;
    Object& o = world.create_object();
    o.transform().set_position({1, 0, 0});
    o.transform().set_euler_angles({0, 90, 0});
    expect_near(o.transform().forward(), {1, 0, 0});
    expect_near(o.transform().right(), {0, 0, -1});
    // The yaw turns (0, 0, 2) into (2, 0, 0), and the position adds 1 on x.
    expect_near(o.transform().transform_point({0, 0, 2}), {3, 0, 0});
    expect_near(o.transform().inverse_transform_point({3, 0, 0}), {0, 0, 2});
    // Directions ignore the position. Treated as a point, (1, 0, 0) would come out as zero,
    // because the object stands exactly there.
    expect_near(o.transform().inverse_transform_direction({1, 0, 0}), {0, 0, 1});
}

TEST(Hierarchy, LookUpsByTypeTagAndPath) {
    World world;
    Object& player = world.create_object("Player");
    player.set_tag("Player");
    Object& rig = world.create_object("Rig", &player);
    Object& cam = world.create_object("Main Camera", &rig);
    auto& q = cam.add_component<Quiet>();
    auto& r = player.add_component<Recorder>();
    EXPECT_EQ(world.find_first_with_tag("Player"), &player);
    EXPECT_EQ(world.find_first_with_tag("player"), nullptr);  // exact comparison
    EXPECT_EQ(world.find_by_path("Player/Rig/Main Camera"), &cam);
    EXPECT_EQ(player.get_component_in_children<Quiet>(), &q);
    // The search upwards has to pass the rig, which has no Recorder, to reach the player.
    EXPECT_EQ(cam.get_component_in_parent<Recorder>(), &r);
    EXPECT_EQ(world.find_first_of_type<Quiet>(), &q);
    EXPECT_NE(player.get_component<Component>(), nullptr);  // base-class look-up
    // Changing the tag must also remove the object from look-ups by its old tag.
    player.set_tag("Untagged");
    EXPECT_EQ(world.find_first_with_tag("Player"), nullptr);
    // The camera's own active flag is untouched, but an inactive ancestor hides it from the search
    // unless inactive objects are asked for.
    rig.set_active(false);
    EXPECT_EQ(player.get_component_in_children<Quiet>(), nullptr);
    EXPECT_EQ(player.get_component_in_children<Quiet>(true), &q);
}

TEST(Hierarchy, CopiesOfATemplateRemapInternalReferences) {
    World world;
    Object& tpl = world.create_object("Bullet");
    tpl.set_template(true);
    Object& tip = world.create_object("Tip", &tpl);
    auto& r = tpl.add_component<Recorder>();
    r.speed = 7;
    // One reference inside the copied tree and, below, one to an object outside it: copying has to
    // treat the two differently.
    r.target = ObjectRef(&tip);
    Object& outside = world.create_object("outside");
    auto& r2 = tip.add_component<Recorder>();
    r2.target = ObjectRef(&outside);
    EXPECT_FALSE(tpl.active_in_hierarchy());
    Object& copy = world.instantiate(tpl, Vec3{5, 0, 0}, Quat::identity());
    // A template is inactive in the hierarchy, and the copy must not inherit that.
    EXPECT_TRUE(copy.active_in_hierarchy());
    auto* cr = copy.get_component<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_FLOAT_EQ(cr->speed, 7);
    // The copied reference must lead to the copy's own tip, or it would still point at the
    // template's.
    EXPECT_EQ(cr->target.get(), copy.child(0));  // points into the copy
    EXPECT_EQ(copy.child(0)->get_component<Recorder>()->target.get(), &outside);  // outside stays
    expect_near(copy.transform().position(), {5, 0, 0});
}

}  // namespace
}  // namespace afus

namespace afus {
namespace {

TEST(Hierarchy, BadCallsLogOneLineNamingTheCallAndChangeNothing) {
    World world;
    Object& top = world.create_object("top");
    Object& child = world.create_object("child", &top);
    LogCapture capture;
    // The child already hangs under top, so accepting this would close a loop in the tree; the
    // next call tries the same with a single object.
    top.set_parent(&child);
    top.set_parent(&top);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(child.parent(), &top);
    EXPECT_EQ(capture.count("Object::set_parent: object \"top\" cannot be parented under itself or its own child"), 2u);
    // This form takes the type at run time, so an abstract class can only be refused while
    // running, with a null result.
    EXPECT_EQ(top.add_component(Component::static_type()), nullptr);  // no concrete class to make
    EXPECT_TRUE(capture.contains("Object::add_component: cannot add abstract component Component to \"top\""));
    EXPECT_TRUE(top.components().empty());
}

}  // namespace
}  // namespace afus
