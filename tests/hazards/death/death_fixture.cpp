/*
 * Builds the world that the death tests run in and delivers trigger events to it by hand. The
 * constructor registers the component types, points content and preferences at test values, and
 * then wires the player's capsule, animator, gravity, ground probe and health to one another.
 * Tests add volumes on a layer that the physics step keeps away from the player, then call enter
 * or stay to pass a collider to each component of a volume. The destructor empties the world and
 * restores the content root, which is shared by the whole process.
 */
#include "death_fixture.h"

#include "hazards/register.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/core/content.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "player/graviti.h"
#include "player/ground_checks.h"
#include "player/register.h"
#include "progress/register.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(SilentAds)

void SilentAds::describe(Describe<SilentAds>& d) {
    // Both members are described by name, so the count can be read and the ad request called
    // without knowing the class.
    AFUS_FIELD(d, asked);
    d.method("ShowInterstitialAd", &SilentAds::ShowInterstitialAd);
}

namespace {

// Deaths hold; the hurt state goes back to locomotion, as in the game's
// controller; the fall holds so that its end can be seen.
constexpr std::string_view kController = R"({
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "length": 1, "loop": true },
    { "name": "sotiIri", "length": 0.4 },
    { "name": "attack1", "length": 1, "loop": true }, { "name": "attack4", "length": 1, "loop": true },
    { "name": "BLISII", "length": 0.5, "transitions": [ { "to": "Blend Tree", "exitTime": 1 } ] },
    { "name": "MORT", "length": 1.5 }, { "name": "MortL9ODAM", "length": 1.5 },
    { "name": "agheliAmathe", "length": 1.2 }, { "name": "bommmmb", "length": 1.3 } ] } ] })";

}  // namespace

DeathStage::DeathStage() {
    register_physics_components();
    register_animation_components();
    register_audio_components();
    register_ui_components();
    register_player_components();
    register_progress_components();
    register_hazards_components();
    register_component<SilentAds>();
    set_content_root(AFUS_CONTENT_DIR);
    set_prefs_path("");  // the store in memory: the lives a test spends go nowhere

    // The test volumes (layer 2) never meet the player (layer 8) in the
    // physics step: each test delivers the events it means, when it means them.
    PhysicsSystem::of(world).set_layers_collide(2, 8, false);

    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().set_size({40, 1, 4});

    hero.set_tag("Player");
    hero.set_layer(8);
    hero.transform().set_euler_angles({0, 90, 0});  // forward is +x
    capsule.set_height(1.4f);
    capsule.set_radius(0.15f);
    // The capsule's lower end is at 0.72 - 0.7 = 0.02, just above the floor, whose top is at y 0.
    capsule.set_center({0, 0.72f, 0});
    std::string error;
    animator.set_controller(parse_controller(kController, "death.controller.json", error));
    // A mistake in the controller text shows up here and not as a puzzling state in some later
    // test.
    EXPECT_EQ(error, "");
    // Clips must not move the player, since the tests depend on where they put it.
    animator.apply_root_motion = false;
    auto& gravity = hero.add_component<Graviti>();
    gravity.CC = &capsule;
    gravity.player = &animator;
    auto& ground = probe.add_component<GroundCheckWithRaycast>();
    ground.controller = &capsule;
    ground.pjlayer = &animator;

    Image& fill = bar.add_component<Image>();
    fill.fill_method = Image::FillMethod::Horizontal;
    health.BloodPlayer = &fill;
    health.player = &animator;
}

DeathStage::~DeathStage() {
    // The world is emptied while the other members still exist, so components are torn down with
    // the log capture in place.
    world.clear();
    set_content_root(AFUS_CONTENT_DIR);
}

void DeathStage::enter(Object& v, Object* who) {
    Collider* other = (who ? who : &hero)->get_component<Collider>();
    // A failed assertion returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(other);
    // The component pointers are copied first because a handler may add or remove components on
    // the volume, which would upset a loop over the live list.
    std::vector<Component*> targets;
    for (const auto& c : v.components()) targets.push_back(c.get());
    for (Component* c : targets) c->on_trigger_enter(*other);
}

void DeathStage::stay(Object& v, Object* who) {
    Collider* other = (who ? who : &hero)->get_component<Collider>();
    ASSERT_TRUE(other);
    std::vector<Component*> targets;
    for (const auto& c : v.components()) targets.push_back(c.get());
    for (Component* c : targets) c->on_trigger_stay(*other);
}

Object& DeathStage::volume(const char* name, Vec3 position, Vec3 size) {
    Object& o = world.create_object(name);
    o.set_layer(2);
    o.transform().set_position(position);
    auto& box = o.add_component<BoxCollider>();
    box.set_size(size);
    box.set_is_trigger(true);
    return o;
}

}  // namespace afus::test
