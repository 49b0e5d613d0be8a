// Contact traps that spring a trap animation or open the floor, each a
// trigger volume reacting to what touches it. None tests the player's
// health: the harm comes from what they set moving.
//
//   thakhefatttt        player enters: trap animator hh into "2"
//   morthakhfattt       player enters: trap animator thakhefatt into "open"
//   khafffaaa           player enters: show son, switch on cc's animator
//   mortnowarrr         a "nono" collider or the player stays: springs once
//                       (its own trigger volumes are destroyed)
//   hablllll            an "H" collider stays: PL into "AGLI" (not out of a
//                       death state)
//   falseColideeeerrrr  player stays: the box collider on CC gives way
//
// Every reference may be empty; that step is then skipped.
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// ---- thakhefatttt: a trap that springs as the player walks in
class thakhefatttt : public Component {
    AFUS_COMPONENT(thakhefatttt, Component)
    static void describe(Describe<thakhefatttt>& d);

    Ref<Animator> hh;  // the trap's animator

    void on_trigger_enter(Collider& other) override;
};

// ---- morthakhfattt: opens a trap as the player walks in
class morthakhfattt : public Component {
    AFUS_COMPONENT(morthakhfattt, Component)
    static void describe(Describe<morthakhfattt>& d);

    Ref<Animator> thakhefatt;  // the trap's animator

    void on_trigger_enter(Collider& other) override;
};

// ---- khafffaaa: wakes a hidden mechanism as the player walks in
class khafffaaa : public Component {
    AFUS_COMPONENT(khafffaaa, Component)
    static void describe(Describe<khafffaaa>& d);

    ObjectRef cc;   // its animator is switched on
    ObjectRef son;  // shown (its sound plays on showing)

    void on_trigger_enter(Collider& other) override;
};

// ---- mortnowarrr: a trap that springs once, on the player or on a "nono" thing
class mortnowarrr : public Component {
    AFUS_COMPONENT(mortnowarrr, Component)
    static void describe(Describe<mortnowarrr>& d);

    // ---- settings
    Ref<Animator> nowara;  // forced into "mort" when a "nono" thing springs it
    ObjectRef gg, hh;      // their animators are switched on
    AssetRef ache;         // clip

    // ---- state
    Ref<AudioSource> _audioSource;  // its own object's, found on start

    void start() override;
    void on_trigger_stay(Collider& other) override;

private:
    void spring();
    // Its colliders go at the end of the frame; other colliders still in the
    // volume must not spring it again before then.
    bool sprung_ = false;
};

// ---- hablllll: an animator answers a thing tagged "H" in the volume
class hablllll : public Component {
    AFUS_COMPONENT(hablllll, Component)
    static void describe(Describe<hablllll>& d);

    Ref<Animator> PL;

    void on_trigger_stay(Collider& other) override;
};

// ---- falseColideeeerrrr: a false floor or wall that gives way under the player
class falseColideeeerrrr : public Component {
    AFUS_COMPONENT(falseColideeeerrrr, Component)
    static void describe(Describe<falseColideeeerrrr>& d);

    ObjectRef CC;  // carries the box collider that is switched off

    void on_trigger_stay(Collider& other) override;
};

}  // namespace afus
