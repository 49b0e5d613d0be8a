/*
 * Sets up the player and the boxes that the platform tests share. The constructor gives the hero a
 * tag, a capsule and looping animator states; volume adds a trigger box to an existing object,
 * while slab makes a new solid one. A slab given a volume can both carry a player and notice one.
 */
#include "platform_stage.h"

#include <string>

#include "platform/animation/animation_controller.h"

namespace afus::test {

namespace {

// Every state loops and has no exit: a test forces the state it needs.
constexpr std::string_view kHeroController = R"({
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "length": 1, "loop": true }, { "name": "Edelsoti", "length": 1, "loop": true },
    { "name": "sotiRun", "length": 1, "loop": true }, { "name": "sotiIri", "length": 1, "loop": true },
    { "name": "a3", "length": 1, "loop": true }, { "name": "AyiSor", "length": 1, "loop": true },
    { "name": "AyiSor4", "length": 1, "loop": true }, { "name": "runn", "length": 1, "loop": true },
    { "name": "dhagar", "length": 1, "loop": true }, { "name": "1", "length": 1, "loop": true } ] } ] })";

}  // namespace

PlatformStage::PlatformStage() {
    register_physics_components();
    register_platform_components();
    hero.set_tag("Player");
    capsule.set_height(1.4f);
    capsule.set_radius(0.15f);
    // Half the height as the centre puts the capsule's foot at the object's origin, so a hero
    // placed at y stands at y.
    capsule.set_center({0, 0.7f, 0});
    std::string error;
    auto controller = parse_controller(kHeroController, "platforms.controller.json", error);
    EXPECT_TRUE(controller) << error;
    animator.set_controller(controller);
    // Root motion is off so that animation cannot shift the hero and upset the position checks.
    animator.apply_root_motion = false;
}

BoxCollider& PlatformStage::volume(Object& o, Vec3 size, const char* tag) {
    // A null tag leaves the object's own tag alone.
    if (tag) o.set_tag(tag);
    auto& box = o.add_component<BoxCollider>();
    box.set_size(size);
    box.set_is_trigger(true);
    return box;
}

Object& PlatformStage::slab(const char* name, Vec3 position, Vec3 size) {
    Object& o = world.create_object(name);
    o.transform().set_position(position);
    o.add_component<BoxCollider>().set_size(size);
    o.add_component<RigidBody>().set_is_kinematic(true);
    return o;
}

}  // namespace afus::test
