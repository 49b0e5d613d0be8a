// Where mixed sound goes: the audio device, or nowhere (the headless twin).
//
// Both backends drive the same AudioMixer, so game code cannot tell them
// apart except by has_device(). The frame loop calls advance() once per frame
// with the real frame time: the headless twin moves every voice by it; with a
// device the device thread has already moved them by the samples it took, and
// advance() only lets go of finished clips.
#pragma once

#include <memory>
#include <string>

namespace afus {

class AudioMixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool has_device() const = 0;
    // "headless", or the device driver's name ("pulseaudio", "dummy", ...).
    virtual std::string name() const = 0;
    // Once per frame, real (unscaled) frame time in seconds.
    virtual void advance(double frame_seconds) = 0;
};

// The mixer must outlive the backend.
std::unique_ptr<AudioBackend> make_headless_audio_backend(AudioMixer& mixer);
// Opens the default output device (48 kHz float stereo; the driver converts
// if it must). Returns nullptr after logging one warning when there is none
// ("audio: no sound device; sound is off (why)"), with ALSA's own chatter kept
// off standard error while it looks.
// SDL_AUDIODRIVER=dummy gives a device without a sound card.
std::unique_ptr<AudioBackend> open_device_audio_backend(AudioMixer& mixer);

}  // namespace afus
