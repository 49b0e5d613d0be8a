// Two key-held hand helpers. Both run each frame after animation while their
// key is held and both references are set; the key is a key name as the
// input module spells it ("E" by default), resolved on start.
//
// Index: Axis, BipedIKManual, IKToggleByKey.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input_system.h"

namespace afus {

// The bone's local axis that points along the hand.
enum class Axis { X = 0, Y = 1, Z = 2, NegativeX = 3, NegativeY = 4, NegativeZ = 5 };
Vec3 axis_vector(Axis axis);

// ---------------------------------------------------------------- BipedIKManual
// Turns handBone gradually until its forwardAxis points at target: each late
// frame the bone's rotation blends towards the aimed one by frame time x
// rotationSpeed. Without followRotation it changes nothing.
class BipedIKManual : public Component {
    AFUS_COMPONENT(BipedIKManual, Component)
    static void describe(Describe<BipedIKManual>& d);

    ObjectRef handBone;
    ObjectRef target;
    std::string key = "E";
    Axis forwardAxis = Axis::Z;
    bool followRotation = true;
    float rotationSpeed = 10.0f;  // blend factor per second

    void start() override;
    void late_update() override;

private:
    std::optional<Key> key_;
};

// ---------------------------------------------------------------- IKToggleByKey
// Puts handBone on target (and turns it as target when followRotation).
class IKToggleByKey : public Component {
    AFUS_COMPONENT(IKToggleByKey, Component)
    static void describe(Describe<IKToggleByKey>& d);

    ObjectRef handBone;
    ObjectRef target;
    std::string key = "E";
    bool followRotation = true;

    void start() override;
    void late_update() override;

private:
    std::optional<Key> key_;
};

}  // namespace afus
