/*
 * Plays one clip per request for two components whose methods differ only in the clip and volume
 * they pass. Their requests all go through play_hub_sound, which finds the source and then either
 * plays on it or plays at its position.
 */
#include "progress/sound_hubs.h"

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SonCoinsSc)
AFUS_DEFINE_COMPONENT(sonNowarrr)

void play_hub_sound(Component& hub, Ref<AudioSource>& source, const AssetRef& clip, float volume) {
    // The reference parameter is the hub's own field, so a source found here is kept and later
    // calls skip the lookup.
    if (!source.get()) source = hub.object().get_component<AudioSource>();
    AudioSource* s = source.get();
    AFUS_FAIL_SOFT(s, "no AudioSource on \"" + hub.object().path() + "\"; the sound is not played");
    // An inactive or disabled source falls through to the positional call, which gets the product
    // of both volumes: a source at 0.5 and a request at 0.8 give 0.4.
    if (s->is_active_and_enabled()) {
        s->play_one_shot(clip, volume);
        return;
    }
    // A hidden source would only warn and stay silent; the player still
    // expects to hear the pickup it just made.
    AudioSource::play_clip_at_point(hub.world(), clip, s->transform().position(), s->volume * volume);
}

// ---------------------------------------------------------------- SonCoinsSc
void SonCoinsSc::describe(Describe<SonCoinsSc>& d) {
    AFUS_FIELD(d, coinsss);
    AFUS_FIELD(d, ache);
    AFUS_FIELD(d, booomm);
    AFUS_FIELD(d, fannnn);
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, sonCwins);
    AFUS_FIELD(d, audioSource);
    d.method("sonCoins", &SonCoinsSc::sonCoins)
        .method("Aache", &SonCoinsSc::Aache)
        .method("bomebb", &SonCoinsSc::bomebb)
        .method("faneee", &SonCoinsSc::faneee);
}

// Replaces whatever source the field already holds with the one on this object.
void SonCoinsSc::start() { audioSource = object().get_component<AudioSource>(); }
void SonCoinsSc::sonCoins() { play_hub_sound(*this, audioSource, coinsss, sonCwins); }
void SonCoinsSc::Aache() { play_hub_sound(*this, audioSource, ache, sonCwins); }
void SonCoinsSc::bomebb() { play_hub_sound(*this, audioSource, booomm, footStepsVolumeWalk); }
void SonCoinsSc::faneee() { play_hub_sound(*this, audioSource, fannnn, footStepsVolumeWalk); }

// ---------------------------------------------------------------- sonNowarrr
void sonNowarrr::describe(Describe<sonNowarrr>& d) {
    AFUS_FIELD(d, Attack);
    AFUS_FIELD(d, blise);
    AFUS_FIELD(d, mort);
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, audioSource);
    // The same method names as in SonCoinsSc reach different clips: Aache plays blise here and
    // ache there.
    d.method("sonCoins", &sonNowarrr::sonCoins).method("Aache", &sonNowarrr::Aache).method("bomebb", &sonNowarrr::bomebb);
}

void sonNowarrr::start() { audioSource = object().get_component<AudioSource>(); }
void sonNowarrr::sonCoins() { play_hub_sound(*this, audioSource, Attack, 1.0f); }
void sonNowarrr::Aache() { play_hub_sound(*this, audioSource, blise, 1.0f); }
void sonNowarrr::bomebb() { play_hub_sound(*this, audioSource, mort, 1.0f); }

}  // namespace afus
