// Riders: the ways the player is carried by what it stands on.
//
//   PlatformFollower       on the platform: adds the platform's displacement
//                          since the previous frame to the player inside its
//                          volume (update)
//   PlayerPlatformAttach   on a volume: while the player stays in it in one of
//                          the riding states ("AyiSor", "runn", "AyiSor4",
//                          "sotiIri", "dhagar"), the player is a child of
//                          `Rochi` (world pose kept); leaving detaches it
//   gfgfg                  on the player: while it stays in a volume tagged
//                          "MovingPlatform" in "Blend Tree", moves its capsule
//                          by that platform's velocity each frame (update)
//   linkposition           on a volume: the player staying in it is a child
//                          of the volume's object; leaving detaches it
//   sssss                  on a volume: from the player's staying in it until
//                          it leaves, each frame the player is a child of
//                          `box` (update)
//   linckkkkkk             on the player: notes the MovingPlatform whose
//                          tagged volume it stays in; nothing reads it
//
// Detaching only undoes this carrier's own attachment: a player already
// handed to another carrier stays with it.
#pragma once

#include "objects/platforms/moving_platform.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class CharacterCapsule;

// ---------------------------------------------------------------- PlatformFollower: carries by displacement
class PlatformFollower : public Component {
    AFUS_COMPONENT(PlatformFollower, Component)
    static void describe(Describe<PlatformFollower>& d);

    // ---- state
    Vec3 lastPosition;
    bool playerOnPlatform = false;
    ObjectRef player;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- PlayerPlatformAttach: parents the player to Rochi
class PlayerPlatformAttach : public Component {
    AFUS_COMPONENT(PlayerPlatformAttach, Component)
    static void describe(Describe<PlayerPlatformAttach>& d);

    ObjectRef Rochi;
    ObjectRef player;
    Ref<Animator> PL;

    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- gfgfg: the player's capsule follows a MovingPlatform
class gfgfg : public Component {
    AFUS_COMPONENT(gfgfg, Component)
    static void describe(Describe<gfgfg>& d);

    // ---- state
    Ref<CharacterCapsule> controller;  // fetched on start from its own object
    Ref<MovingPlatform> currentPlatform;
    // ---- settings
    Ref<Animator> pLAYERR;

    void start() override;
    void update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- linkposition: parents the player to itself
class linkposition : public Component {
    AFUS_COMPONENT(linkposition, Component)
    static void describe(Describe<linkposition>& d);

    ObjectRef player;

    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- sssss: parents the player to box while inside
class sssss : public Component {
    AFUS_COMPONENT(sssss, Component)
    static void describe(Describe<sssss>& d);

    ObjectRef player;
    ObjectRef box;
    bool uu = false;  // state: the player is in the volume

    void update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- linckkkkkk: notes the platform it stands in
class linckkkkkk : public Component {
    AFUS_COMPONENT(linckkkkkk, Component)
    static void describe(Describe<linckkkkkk>& d);

    Ref<MovingPlatform> currentPlatform;  // state, read by nothing

    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// Makes `rider` a child of `carrier` keeping its world pose, unless it already
// is one or the carrier hangs below the rider.
void attach_rider(Object& rider, Object& carrier);
// Makes `rider` a root object again when `carrier` is its parent.
void detach_rider(Object& rider, const Object* carrier);

}  // namespace afus
