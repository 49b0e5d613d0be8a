// A bare stage for the probe tests: a player object with an animator whose
// states stand still (so a forced state stays put), one probe object at the
// origin facing +x, and boxes to put in front of it. A MessageJournal on an
// object notes every upward message that reaches it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/register.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"

namespace afus::test {

// Notes the probes' messages as their names, in arrival order.
class MessageJournal : public Component {
    AFUS_COMPONENT(MessageJournal, Component)
    static void describe(Describe<MessageJournal>& d);

    std::vector<std::string> heard;
    int count(std::string_view message) const;

    void Afus() { heard.emplace_back("Afus"); }
    void Ouiziz() { heard.emplace_back("Ouiziz"); }
    void SoTiBox() { heard.emplace_back("SoTiBox"); }
    void sotiLinc() { heard.emplace_back("sotiLinc"); }
    void Achee() { heard.emplace_back("Achee"); }
    void NnDhagar() { heard.emplace_back("NnDhagar"); }
};

class ProbeStage : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    LogCapture log;
    World world;
    Object& hero = world.create_object("Player");
    Animator& animator = hero.add_component<Animator>();
    Object& probe = world.create_object("Probe");

    ProbeStage();

    void run(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.step_frame(dt);
    }
    // A 0.5 m box centred on the probe's ray at x, with a journal.
    Object& target(const char* name, float x = 1.0f, const char* tag = "Untagged", Object* parent = nullptr);
    MessageJournal& journal(Object& o) {
        if (auto* j = o.get_component<MessageJournal>()) return *j;
        return o.add_component<MessageJournal>();
    }
    void play(std::string_view state) { animator.play(state); }
    // An animator with the two states the level objects use ("1", "2").
    Animator& object_animator(Object& o);
    InputSystem& input() { return world.system<InputSystem>(); }
};

}  // namespace afus::test
