/*
 * Builds the stage the probe tests share and turns the messages that reach an object into names
 * the tests can count. The constructor registers the component types, then tags the player object,
 * moves it aside and gives its animator a controller parsed from the JSON text below. A test calls
 * target() to put a journalled collider box on the probe's ray, steps the world and reads the
 * journal by message name. object_animator() hands level objects a smaller controller of their
 * own.
 */
#include "probes_fixture.h"

#include <algorithm>
#include <string>

#include "platform/animation/animation_controller.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(MessageJournal)

void MessageJournal::describe(Describe<MessageJournal>& d) {
    d.method("Afus", &MessageJournal::Afus)
        .method("Ouiziz", &MessageJournal::Ouiziz)
        .method("SoTiBox", &MessageJournal::SoTiBox)
        .method("sotiLinc", &MessageJournal::sotiLinc)
        .method("Achee", &MessageJournal::Achee)
        .method("NnDhagar", &MessageJournal::NnDhagar);
}

int MessageJournal::count(std::string_view message) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), message));
}

namespace {

std::shared_ptr<const AnimatorController> parse(std::string_view text) {
    std::string error;
    auto c = parse_controller(text, "probes.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Every state loops and has no exit: a test forces the state it needs.
constexpr std::string_view kHeroController = R"({
  "parameters": [ { "name": "X", "type": "float" }, { "name": "ziz", "type": "bool" },
                  { "name": "Achhe", "type": "bool" } ],
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "length": 1, "loop": true }, { "name": "Edelsoti", "length": 1, "loop": true },
    { "name": "sotiRun", "length": 1, "loop": true }, { "name": "sotiIri", "length": 1, "loop": true },
    { "name": "dhagar", "length": 1, "loop": true }, { "name": "dhagar 0", "length": 1, "loop": true },
    { "name": "GhagarrrKan", "length": 1, "loop": true } ] } ] })";

// An animator left alone stays in "0", so finding it in "1" or "2" shows that something switched
// it.
constexpr std::string_view kObjectController = R"({
  "layers": [ { "defaultState": "0", "states": [ { "name": "0", "length": 1, "loop": true },
    { "name": "1", "length": 1, "loop": true }, { "name": "2", "length": 1, "loop": true } ] } ] })";

}  // namespace

ProbeStage::ProbeStage() {
    register_context_components();
    register_component<MessageJournal>();
    hero.set_tag("Player");
    // Behind the probe, whose ray starts at the origin and runs toward +x, so the player is never
    // what the ray hits.
    hero.transform().set_position({-3, 0, 0});
    animator.set_controller(parse(kHeroController));
    // Yaw 90: forward is +x.
    probe.transform().set_euler_angles({0, 90, 0});
}

Object& ProbeStage::target(const char* name, float x, const char* tag, Object* parent) {
    Object& o = world.create_object(name, parent);
    o.set_tag(tag);
    o.transform().set_position({x, 0, 0});
    // The box reaches 0.25 m either side of x: at 0.8 its near face is 0.55 m along the ray,
    // within a 1 m reach.
    o.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
    journal(o);
    return o;
}

Animator& ProbeStage::object_animator(Object& o) {
    Animator& a = o.add_component<Animator>();
    a.set_controller(parse(kObjectController));
    return a;
}

}  // namespace afus::test
