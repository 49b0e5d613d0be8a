// PhysicsLogger: writes the trigger (and, if asked, contact) events its object
// receives to the log, one line each: "Zone: Crate entered", "Zone: Crate
// left", "Zone: Crate stays", "Zone: Crate hit", "Zone: Crate parted".
// For sample scenes, scenarios and level debugging.
#pragma once

#include "platform/core/component.h"

namespace afus {

class PhysicsLogger : public Component {
    AFUS_COMPONENT(PhysicsLogger, Component)
    static void describe(Describe<PhysicsLogger>& d);

    // ---- settings
    bool log_stay = false;      // logStay: a line every physics step while inside
    bool log_contacts = false;  // logContacts: contact begin and end as well

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    void on_collision_enter(const Collision& collision) override;
    void on_collision_exit(const Collision& collision) override;

private:
    void write(const Object& other, const char* what) const;
};

}  // namespace afus
