// Trigger volumes that arm a bound operation while the player stands in
// them (a key in a lock, a flower, a stone), and the one that frees a key.
//
// activeKeyyyy   hh; ActiveKey: the lock opens (door to "1")
// aCTIVlWARDDD   hh; ActiveKey: the flowers change
// ActiveLhajraa  hh; ActiveLhajra: the stone shows
// activeObjecttt Active (read by SpawnnObjj)
// trueeKeyyy     a "bb" body entering frees `key` and `dd`, and the holder goes
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// The flag every zone here keeps: true while a "Player" collider is inside.
class PlayerZoneFlag : public Component {
    AFUS_COMPONENT(PlayerZoneFlag, Component)

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

protected:
    virtual bool& zone_flag() = 0;
};

class activeKeyyyy : public PlayerZoneFlag {
    AFUS_COMPONENT(activeKeyyyy, PlayerZoneFlag)
    static void describe(Describe<activeKeyyyy>& d);

    bool hh = false;
    ObjectRef button, cadna, text, thit;
    Ref<Animator> door;

    void ActiveKey();

protected:
    bool& zone_flag() override { return hh; }
};

class aCTIVlWARDDD : public PlayerZoneFlag {
    AFUS_COMPONENT(aCTIVlWARDDD, PlayerZoneFlag)
    static void describe(Describe<aCTIVlWARDDD>& d);

    bool hh = false;
    ObjectRef button;  // kept for scenes that set it; nothing reads it
    ObjectRef WARDA, NAHLA, WARDA2, text, thit;

    void ActiveKey();

protected:
    bool& zone_flag() override { return hh; }
};

class ActiveLhajraa : public PlayerZoneFlag {
    AFUS_COMPONENT(ActiveLhajraa, PlayerZoneFlag)
    static void describe(Describe<ActiveLhajraa>& d);

    bool hh = false;
    ObjectRef OBJ, button;

    void ActiveLhajra();

protected:
    bool& zone_flag() override { return hh; }
};

class activeObjecttt : public PlayerZoneFlag {
    AFUS_COMPONENT(activeObjecttt, PlayerZoneFlag)
    static void describe(Describe<activeObjecttt>& d);

    bool Active = false;

protected:
    bool& zone_flag() override { return Active; }
};

class trueeKeyyy : public Component {
    AFUS_COMPONENT(trueeKeyyy, Component)
    static void describe(Describe<trueeKeyyy>& d);

    ObjectRef key, dd;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
