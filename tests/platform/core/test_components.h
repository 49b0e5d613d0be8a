// Small components shared by the core tests: each records what happened to it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace afus::test {

// A global journal of lifecycle calls, "name:phase".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
    AFUS_COMPONENT(Recorder, Component)
    static void describe(Describe<Recorder>& d);

    std::string label = "r";
    int updates = 0, fixed_updates = 0, late_updates = 0;
    int hits = 0;
    float speed = 1.5f;
    ObjectRef target;

    void awake() override { journal().push_back(label + ":awake"); }
    void on_enable() override { journal().push_back(label + ":enable"); }
    void start() override { journal().push_back(label + ":start"); }
    void update() override { ++updates; }
    void fixed_update() override { ++fixed_updates; }
    void late_update() override { ++late_updates; }
    void on_disable() override { journal().push_back(label + ":disable"); }
    void on_destroy() override { journal().push_back(label + ":destroy"); }
    void Hit() { ++hits; }
    void SetSpeed(float s) { speed = s; }
    Object* aimed = nullptr;
    void Aim(Object* at) { aimed = at; }
};

// Defines no frame phase at all: must cost nothing in the lists.
class Quiet : public Component {
    AFUS_COMPONENT(Quiet, Component)
    static void describe(Describe<Quiet>& d) { d.method("Hit", &Quiet::Hit); }
    int hits = 0;
    void Hit() { ++hits; }
};

}  // namespace afus::test
