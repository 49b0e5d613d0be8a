/*
 * Plays one-shot clips when animation events or other callers invoke the registered methods by
 * name. Apart from the empty gosennn, the sound methods end in play_once, which drops an empty
 * clip and gets its source from source_of. SonStepPlayerr adds conditions: its late_update records
 * input and volume, and the step methods read them at the next event. FootstepSoundChanger plays
 * nothing itself but rewrites the clips of a SonStepPlayerr while the player stands in its volume.
 */
#include "player/avatar/player_sounds.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace {

// An animation event can come before start (the animator runs in the frame
// the object appears), so the own source is also looked up at the call.
AudioSource* source_of(Component& owner, Ref<AudioSource>& source) {
    // The parameter refers to the caller's own field, so a source found here is kept for later
    // calls, and one already set is left alone.
    if (!source) source = owner.object().get_component<AudioSource>();
    return source.get();
}

void play_once(Component& owner, Ref<AudioSource>& source, const AssetRef& clip, float volume) {
    if (clip.empty()) return;
    if (AudioSource* s = source_of(owner, source)) s->play_one_shot(clip, volume);
}

bool is_player(const Collider& other) { return other.object().compare_tag(contract::tag::Player); }

}  // namespace

// ---------------------------------------------------------------- SonStepPlayerr
AFUS_DEFINE_COMPONENT(SonStepPlayerr)

void SonStepPlayerr::describe(Describe<SonStepPlayerr>& d) {
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, Volumeson);
    AFUS_FIELD(d, _audioSource);
    AFUS_FIELD(d, _anim);
    AFUS_FIELD(d, leftStep);
    AFUS_FIELD(d, rightStep);
    AFUS_FIELD(d, sonNn);
    d.method("stepWalk", &SonStepPlayerr::stepWalk).method("stepRunDarwat", &SonStepPlayerr::stepRunDarwat);
}

void SonStepPlayerr::start() {
    // Overwrites a source set in the scene, where the components that start through source_of keep
    // theirs.
    _audioSource = object().get_component<AudioSource>();
    _anim = object().get_component<Animator>();
}

void SonStepPlayerr::late_update() {
    // Set Volumeson to change the loudness, since a value written to footStepsVolumeWalk lasts
    // only until the next late frame.
    footStepsVolumeWalk = Volumeson;
    // With no input, step events from a clip that is still blending out stay silent.
    sonNn = world().system<InputSystem>().axis_raw("Horizontal") != 0;
}

void SonStepPlayerr::stepWalk() {
    const Animator* anim = _anim.get();
    if (!anim || !sonNn) return;
    const float x = anim->get_float(contract::param::X);
    // The walk and run ranges share no value, so when blended clips fire both events at one x, at
    // most one sounds: 0.3 here, 0.8 in stepRunDarwat, exactly 0.49 in neither.
    if (x > -kWalkLimit && x < kWalkLimit) play_once(*this, _audioSource, leftStep, footStepsVolumeWalk);
}

void SonStepPlayerr::stepRunDarwat() {
    const Animator* anim = _anim.get();
    if (!anim || !sonNn) return;
    const float x = anim->get_float(contract::param::X);
    if (x > kWalkLimit && x < kRunLimit) play_once(*this, _audioSource, leftStep, footStepsVolumeWalk);
}

// ---------------------------------------------------------------- FootstepSoundChanger
AFUS_DEFINE_COMPONENT(FootstepSoundChanger)

void FootstepSoundChanger::describe(Describe<FootstepSoundChanger>& d) {
    AFUS_FIELD(d, footstepScript);
    AFUS_FIELD(d, newLeftStep);
    AFUS_FIELD(d, newRightStep);
    AFUS_FIELD(d, oldLeftStep);
    AFUS_FIELD(d, oldRightStep);
}

void FootstepSoundChanger::start() {
    if (const SonStepPlayerr* steps = footstepScript.get()) {
        // Whatever the clips are at this moment is what leaving restores, and it replaces any old
        // clips set in the scene. This has to run before a volume has swapped them, or that
        // floor's clips are saved as the old ones.
        oldLeftStep = steps->leftStep;
        oldRightStep = steps->rightStep;
    }
}

void FootstepSoundChanger::on_trigger_stay(Collider& other) {
    SonStepPlayerr* steps = footstepScript.get();
    if (!steps || !is_player(other)) return;
    // Written on each step of the stay, not once on entry. If the player leaves an overlapping
    // volume and that one restores its old clips, the next step here puts this floor's back.
    steps->leftStep = newLeftStep;
    steps->rightStep = newRightStep;
}

void FootstepSoundChanger::on_trigger_exit(Collider& other) {
    SonStepPlayerr* steps = footstepScript.get();
    if (!steps || !is_player(other)) return;
    steps->leftStep = oldLeftStep;
    steps->rightStep = oldRightStep;
}

// ---------------------------------------------------------------- JumbSon
AFUS_DEFINE_COMPONENT(JumbSon)

void JumbSon::describe(Describe<JumbSon>& d) {
    AFUS_FIELD(d, Volumeson);
    AFUS_FIELD(d, Volumesonoo);
    AFUS_FIELD(d, _audioSource);
    AFUS_FIELD(d, jumb1);
    AFUS_FIELD(d, jumb2);
    AFUS_FIELD(d, jumb3);
    AFUS_FIELD(d, jumb4);
    AFUS_FIELD(d, jumb5);
    AFUS_FIELD(d, blise1);
    AFUS_FIELD(d, MORT1);
    AFUS_FIELD(d, sotiwall1);
    AFUS_FIELD(d, sotiwall2);
    AFUS_FIELD(d, sotiwall3);
    // The quoted names are what callers look up, so they have to stay as they are when a C++
    // method is renamed.
    d.method("Jumb1", &JumbSon::Jumb1)
        .method("Jumb2", &JumbSon::Jumb2)
        .method("Jumb3", &JumbSon::Jumb3)
        .method("Jumb44", &JumbSon::Jumb44)
        .method("Jumb55", &JumbSon::Jumb55)
        .method("Blise1", &JumbSon::Blise1)
        .method("Mort1", &JumbSon::Mort1)
        .method("Sotiwall1", &JumbSon::Sotiwall1)
        .method("Sotiwall2", &JumbSon::Sotiwall2)
        .method("Sotiwall3", &JumbSon::Sotiwall3);
}

// Called only to fill _audioSource; the returned pointer is dropped, and play_once looks again if
// nothing was found.
void JumbSon::start() { source_of(*this, _audioSource); }
void JumbSon::play(const AssetRef& clip, float volume) { play_once(*this, _audioSource, clip, volume); }
void JumbSon::Jumb1() { play(jumb1, Volumeson); }
void JumbSon::Jumb2() { play(jumb2, Volumeson); }
void JumbSon::Jumb3() { play(jumb3, Volumeson); }
// The doubled digits belong to the method names only; the clip fields are jumb4 and jumb5.
void JumbSon::Jumb44() { play(jumb4, Volumesonoo); }
void JumbSon::Jumb55() { play(jumb5, Volumesonoo); }
void JumbSon::Blise1() { play(blise1, Volumeson); }
void JumbSon::Mort1() { play(MORT1, Volumeson); }
void JumbSon::Sotiwall1() { play(sotiwall1, Volumeson); }
void JumbSon::Sotiwall2() { play(sotiwall2, Volumeson); }
void JumbSon::Sotiwall3() { play(sotiwall3, Volumeson); }

// ---------------------------------------------------------------- SonAttaclPlayr
AFUS_DEFINE_COMPONENT(SonAttaclPlayr)

void SonAttaclPlayr::describe(Describe<SonAttaclPlayr>& d) {
    AFUS_FIELD(d, footStepsVolumeAttack);
    AFUS_FIELD(d, _audioSource);
    AFUS_FIELD(d, attack1);
    AFUS_FIELD(d, pP);
    AFUS_FIELD(d, attack2);
    AFUS_FIELD(d, attack3);
    AFUS_FIELD(d, attack6);
    d.method("Attack1", &SonAttaclPlayr::Attack1)
        .method("Attack2", &SonAttaclPlayr::Attack2)
        .method("Attack3", &SonAttaclPlayr::Attack3)
        .method("Attack4", &SonAttaclPlayr::Attack4)
        .method("Attack5", &SonAttaclPlayr::Attack5);
}

void SonAttaclPlayr::start() { source_of(*this, _audioSource); }
void SonAttaclPlayr::play(const AssetRef& clip) { play_once(*this, _audioSource, clip, footStepsVolumeAttack); }
void SonAttaclPlayr::Attack1() { play(attack1); }
// pP and attack2 run across the numbers: a clip put in attack2 is heard on Attack4, not here.
void SonAttaclPlayr::Attack2() { play(pP); }
void SonAttaclPlayr::Attack3() { play(attack3); }
void SonAttaclPlayr::Attack4() { play(attack2); }
void SonAttaclPlayr::Attack5() { play(attack6); }

// ---------------------------------------------------------------- one-clip sounds
AFUS_DEFINE_COMPONENT(snnnn)

void snnnn::describe(Describe<snnnn>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, fannnn);
    AFUS_FIELD(d, footStepsVolumeWalk);
    d.method("sonn", &snnnn::sonn);
}

void snnnn::start() { source_of(*this, audioSource); }
void snnnn::sonn() { play_once(*this, audioSource, fannnn, footStepsVolumeWalk); }

AFUS_DEFINE_COMPONENT(SonObjcettt)

void SonObjcettt::describe(Describe<SonObjcettt>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, coinsss);
    AFUS_FIELD(d, footStepsVolumeWalk);
    d.method("son", &SonObjcettt::son);
}

void SonObjcettt::start() { source_of(*this, audioSource); }
void SonObjcettt::son() { play_once(*this, audioSource, coinsss, footStepsVolumeWalk); }

AFUS_DEFINE_COMPONENT(sobSlnnn)

void sobSlnnn::describe(Describe<sobSlnnn>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, sob);
    d.method("Sob", &sobSlnnn::Sob);
}

void sobSlnnn::start() { source_of(*this, audioSource); }
// There is no volume field to tune on this component, so the factor is fixed at 1.
void sobSlnnn::Sob() { play_once(*this, audioSource, sob, 1.0f); }

AFUS_DEFINE_COMPONENT(sana3faaass)

void sana3faaass::describe(Describe<sana3faaass>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, a3fas);
    d.method("a3fasss", &sana3faaass::a3fasss);
}

void sana3faaass::start() { source_of(*this, audioSource); }
void sana3faaass::a3fasss() { play_once(*this, audioSource, a3fas, 1.0f); }

// ---------------------------------------------------------------- SonGhosne
AFUS_DEFINE_COMPONENT(SonGhosne)

void SonGhosne::describe(Describe<SonGhosne>& d) { d.method("gosennn", &SonGhosne::gosennn); }

// The body is empty, yet the method must stay registered so that an event calling gosennn finds
// it.
void SonGhosne::gosennn() {}

}  // namespace afus
