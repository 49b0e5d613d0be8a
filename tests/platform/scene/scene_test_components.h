// Components the scene tests load from files.
#pragma once

#include "platform/core/event.h"
#include "platform/core/world.h"

namespace afus::test {

// The order matters, as Probe's description lists the same names by position.
enum class Mode { Walk, Run, Fly };

// Describes its own fields, which lets it be nested as a single field of Probe and filled in part
// by part.
struct Settings {
    float distance = 2.0f;
    Vec2 offset{0.3f, 1.5f};
    static void describe(Describe<Settings>& d) { d.field("distance", &Settings::distance).field("offset", &Settings::offset); }
};

// Gathers many kinds of field in one component. A default such as count = 3 differs from the 7 in
// scene One, so a test can tell which source won.
class Probe : public Component {
    AFUS_COMPONENT(Probe, Component)
    static void describe(Describe<Probe>& d);

    int count = 3;
    float speed = 1.0f;
    bool flag = false;
    std::string label = "probe";
    Vec3 point;
    Quat turn;
    Color tint = Color::white();
    Mode mode = Mode::Walk;
    ObjectRef target;
    Ref<Probe> other;
    AssetRef controller;
    LayerMask mask{-1};
    std::vector<float> weights;
    std::vector<ObjectRef> points;
    Settings cameraSettings;
    Event onHit;
    // This counter and awakes are not described, so their values come from calls and not from a
    // scene file.
    int pokes = 0;
    int awakes = 0;

    void awake() override { ++awakes; }
    // Raw pointer, usable only while the object it was aimed at exists.
    Object* aimed = nullptr;

    void Poke() { ++pokes; }
    void Fire() { onHit.invoke(); }
    // One method per argument kind, for binding checks.
    void SetFlag(bool on) { flag = on; }
    void SetCount(int n) { count = n; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(const std::string& text) { label = text; }
    void Aim(Object* at) { aimed = at; }
};

class Marker : public Component {
    AFUS_COMPONENT(Marker, Component)
};

}  // namespace afus::test
