/*
 * Four independent sound components; each describe binds fields and methods to names, and delayed
 * calls use those names. A fade is armed by FadeToZero, carried on by late_update each frame and
 * closed by finish, with isFading as the state they share. The clip methods all pass through play,
 * and the two trigger components react only to colliders whose object is tagged Player. An empty
 * source or object reference makes a call do nothing.
 */
#include "settings/sound_utilities.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

// ---------------------------------------------------------------- AudioFadeDown

AFUS_DEFINE_COMPONENT(AudioFadeDown)

void AudioFadeDown::describe(Describe<AudioFadeDown>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, fadeDuration);
    AFUS_FIELD(d, isFading);
    AFUS_FIELD(d, fadeSpeed);
    d.method("FadeToZero", &AudioFadeDown::FadeToZero);
}

void AudioFadeDown::FadeToZero() {
    AudioSource* source = audioSource.get();
    if (!source) return;
    isFading = true;
    // A duration of 0 would divide by zero, and 0 x infinity at time scale 0
    // would make the volume NaN: such a fade ends at once.
    if (fadeDuration <= 0) {
        finish(*source);
        return;
    }
    // The rate comes from the volume at the time of the call: 0.8 over 2 seconds gives 0.4 per
    // second. A repeat during a fade starts from the lowered volume and takes the full duration
    // again.
    fadeSpeed = source->volume / fadeDuration;
}

void AudioFadeDown::late_update() {
    if (!isFading) return;
    AudioSource* source = audioSource.get();
    // isFading stays set here, so the fade waits for a source instead of ending.
    if (!source) return;
    // A source already silent still stops, so a fade always ends.
    if (source->volume <= 0) {
        finish(*source);
        return;
    }
    // The last step can land below 0. The check after it ends the fade in the same frame, and
    // finish sets the volume to exactly 0.
    source->volume -= fadeSpeed * world().time().delta_time;
    if (source->volume <= 0) finish(*source);
}

void AudioFadeDown::finish(AudioSource& source) {
    // The volume is not restored after the stop, so code that plays this source again has to raise
    // it first.
    source.volume = 0;
    source.stop();
    isFading = false;
}

// ---------------------------------------------------------------- SoundClipPlayer

AFUS_DEFINE_COMPONENT(SoundClipPlayer)

void SoundClipPlayer::describe(Describe<SoundClipPlayer>& d) {
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, clip1);
    AFUS_FIELD(d, clip2);
    AFUS_FIELD(d, clip3);
    AFUS_FIELD(d, Step);
    AFUS_FIELD(d, stetp);
    d.method("PlayClip1", &SoundClipPlayer::PlayClip1)
        .method("PlayClip2", &SoundClipPlayer::PlayClip2)
        .method("PlayClip3", &SoundClipPlayer::PlayClip3)
        .method("ss1", &SoundClipPlayer::ss1)
        .method("ss3", &SoundClipPlayer::ss3);
}

void SoundClipPlayer::play(const AssetRef& clip) {
    AudioSource* source = audioSource.get();
    if (!source) return;
    source->set_clip(clip);
    source->play();
}

// ---------------------------------------------------------------- PlaySoundAfterDelay

AFUS_DEFINE_COMPONENT(PlaySoundAfterDelay)

void PlaySoundAfterDelay::describe(Describe<PlaySoundAfterDelay>& d) {
    AFUS_FIELD(d, myClip);
    AFUS_FIELD(d, delay);
    AFUS_FIELD(d, audioSource);
    d.method("PlaySound", &PlaySoundAfterDelay::PlaySound);
}

void PlaySoundAfterDelay::start() {
    AudioSource* source = object().get_component<AudioSource>();
    if (!source) source = &object().add_component<AudioSource>();
    // Written on a source that was already there as well as on an added one.
    source->play_on_start = false;
    audioSource = source;
}

void PlaySoundAfterDelay::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    // The string has to match the name registered in describe, so a rename must change both.
    invoke_later("PlaySound", delay);
}

void PlaySoundAfterDelay::PlaySound() {
    if (myClip.empty()) {
        log_warning("لا يوجد ملف صوتي محدد.");
        return;
    }
    if (AudioSource* source = audioSource.get()) source->play_one_shot(myClip);
}

// ---------------------------------------------------------------- musiccc

AFUS_DEFINE_COMPONENT(musiccc)

void musiccc::describe(Describe<musiccc>& d) { AFUS_FIELD(d, music); }

void musiccc::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (Object* o = music.get()) o->set_active(true);
}

void musiccc::on_trigger_exit(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (Object* o = music.get()) o->set_active(false);
}

}  // namespace afus
