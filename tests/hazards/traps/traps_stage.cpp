/*
 * Builds the common stage of the trap tests: a world with the needed component types registered
 * and a tagged player with a box and an animator, parked far from the action. Tests add trigger
 * volumes, strangers and trap animators to it, then either run frames or hand a collider straight
 * to a volume's trigger handlers. The two controllers are small stand-alone texts, parsed anew for
 * each animator.
 */
#include "traps_stage.h"

#include <memory>
#include <string>
#include <vector>

#include "hazards/traps/register_traps.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_controller.h"
#include "platform/render/render.h"

namespace afus::test {

namespace {

// A bad text fails the test with the parser's message but still returns null: EXPECT is used
// because ASSERT cannot leave a function that returns a value.
std::shared_ptr<const AnimatorController> parse(std::string_view text) {
    std::string error;
    auto c = parse_controller(text, "traps.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

constexpr std::string_view kPlayerController = R"({
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "length": 1, "loop": true }, { "name": "bommmmb", "length": 1, "loop": true },
    { "name": "agheliAmathe", "length": 1, "loop": true }, { "name": "MORT", "length": 1, "loop": true },
    { "name": "MortL9ODAM", "length": 1, "loop": true }, { "name": "AGLI", "length": 1, "loop": true } ] } ] })";

constexpr std::string_view kTrapController = R"({
  "layers": [ { "defaultState": "0", "states": [
    { "name": "0", "length": 1, "loop": true }, { "name": "2", "length": 1, "loop": true },
    { "name": "open", "length": 1, "loop": true }, { "name": "mort", "length": 1, "loop": true },
    { "name": "AGLI", "length": 1, "loop": true } ] } ] })";

Object& make_player(World& world) {
    world.begin_batch();
    Object& p = world.create_object("Player");
    p.set_tag("Player");
    // Has to agree with kPlayerLayer, from which the turret tests build their masks.
    p.set_layer(8);
    p.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
    Animator& a = p.add_component<Animator>();
    a.set_controller(parse(kPlayerController));
    world.end_batch();
    return p;
}

}  // namespace

// The comma operator registers every component type before make_player adds any. The player's
// animator is then looked up on the finished player, so it must stay declared after it.
TrapStage::TrapStage()
    : player((register_physics_components(), register_animation_components(), register_audio_components(),
              register_render_components(), register_trap_components(), make_player(world))),
      player_animator(*player.get_component<Animator>()) {
    player.transform().set_position({0, 0, -50});  // out of every ray and volume until a test moves it
}

// Clears the world while the fixture's other members still exist, since a destructor's body runs
// before they are destroyed.
TrapStage::~TrapStage() { world.clear(); }

Object& TrapStage::volume(const char* name, Vec3 at) {
    return make(name, [](Object& o) {
        auto& box = o.add_component<BoxCollider>();
        box.set_is_trigger(true);
    }, at);
}

// Some other collider with the given tag, to hand to enter() or stay(); it stands 10 m from the
// parked player.
Collider& TrapStage::stranger(const char* tag) {
    Object& o = make("Stranger", [&](Object& s) {
        s.set_tag(tag);
        s.add_component<SphereCollider>();
    }, {0, 0, -60});
    return *o.get_component<Collider>();
}

Animator& TrapStage::trap_animator(Object& o, bool enabled) {
    Animator& a = o.add_component<Animator>();
    a.set_controller(parse(kTrapController));
    a.set_enabled(enabled);
    return a;
}

// Calls the handlers directly, so nothing has to overlap and no frame runs. The components are
// listed first, so a handler that adds one does not disturb the loop.
void TrapStage::enter(Object& volume, Collider& who) {
    std::vector<Component*> targets;
    for (const auto& c : volume.components()) targets.push_back(c.get());
    for (Component* c : targets) c->on_trigger_enter(who);
}

void TrapStage::stay(Object& volume, Collider& who) {
    std::vector<Component*> targets;
    for (const auto& c : volume.components()) targets.push_back(c.get());
    for (Component* c : targets) c->on_trigger_stay(who);
}

}  // namespace afus::test
