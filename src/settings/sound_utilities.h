// Small sound tools for level designers: a fade-out, a clip switchboard for
// animation events, a delayed one-shot on entering a volume, a music zone.
//
// Index: AudioFadeDown, SoundClipPlayer, PlaySoundAfterDelay, musiccc.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- AudioFadeDown
// FadeToZero lowers the source's volume to 0 over fadeDuration scaled seconds,
// whatever the volume it starts from, then stops the source.
class AudioFadeDown : public Component {
    AFUS_COMPONENT(AudioFadeDown, Component)
    static void describe(Describe<AudioFadeDown>& d);

    // ---- settings
    Ref<AudioSource> audioSource;
    float fadeDuration = 2.0f;  // seconds; 0 or less silences and stops at once

    // ---- state
    bool isFading = false;
    float fadeSpeed = 0;  // volume per second, fixed when the fade starts

    // ---- phases
    void late_update() override;

    // ---- entry points
    void FadeToZero();

private:
    void finish(AudioSource& source);
};

// ---------------------------------------------------------------- SoundClipPlayer
// Animation events pick a clip and play it on the source.
class SoundClipPlayer : public Component {
    AFUS_COMPONENT(SoundClipPlayer, Component)
    static void describe(Describe<SoundClipPlayer>& d);

    // ---- settings
    Ref<AudioSource> audioSource;
    AssetRef clip1, clip2, clip3;
    AssetRef Step;   // played by ss3
    AssetRef stetp;  // played by ss1

    // ---- entry points: the clip becomes the source's clip and plays from its start
    void PlayClip1() { play(clip1); }
    void PlayClip2() { play(clip2); }
    void PlayClip3() { play(clip3); }
    void ss1() { play(stetp); }
    void ss3() { play(Step); }

private:
    void play(const AssetRef& clip);
};

// ---------------------------------------------------------------- PlaySoundAfterDelay
// Each entry of the player into its trigger volume plays myClip once, delay
// scaled seconds later; entries overlap (two entries, two sounds).
class PlaySoundAfterDelay : public Component {
    AFUS_COMPONENT(PlaySoundAfterDelay, Component)
    static void describe(Describe<PlaySoundAfterDelay>& d);

    // ---- settings
    AssetRef myClip;     // empty: a warning instead of a sound
    float delay = 2.0f;  // seconds

    // ---- state
    Ref<AudioSource> audioSource;  // its own, added when missing

    // ---- phases
    void start() override;
    void on_trigger_enter(Collider& other) override;

    // ---- entry points (a delayed self-call)
    void PlaySound();
};

// ---------------------------------------------------------------- musiccc
// The music object is shown while the player is inside the trigger volume.
class musiccc : public Component {
    AFUS_COMPONENT(musiccc, Component)
    static void describe(Describe<musiccc>& d);

    // ---- settings
    ObjectRef music;

    // ---- phases
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
