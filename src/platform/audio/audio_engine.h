// The audio engine: one mixer, one backend and the clip library, as the
// program holds them. Game components reach it through AudioSource (and the
// static helpers there); the app makes one at start-up.
//
//   AudioEngine audio(AudioOutput::Device, content_dir);  // or Headless
//   each frame:      audio.advance(real_frame_seconds);
//   on focus change: audio.set_focus(has_focus);
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_mixer.h"

namespace afus {

enum class AudioOutput {
    Headless,  // no device: voices advance by the frame time (tests, scenarios, servers)
    Device,    // the sound card; falls back to Headless with one warning
};

class AudioEngine {
public:
    explicit AudioEngine(AudioOutput output = AudioOutput::Headless, std::filesystem::path content_dir = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioClipLibrary& clips() { return clips_; }

    bool has_device() const { return backend_->has_device(); }
    std::string backend_name() const { return backend_->name(); }

    // Once per frame with the real (unscaled) frame time, so sound keeps its
    // pitch and speed whatever the game's time scale.
    void advance(double frame_seconds) { backend_->advance(frame_seconds); }
    // Losing the window's focus pauses all output; regaining it resumes.
    void set_focus(bool has_focus) { mixer_.set_paused(!has_focus); }

private:
    // Declared first so that it is destroyed last: the device thread mixes
    // from it until the backend closes.
    AudioMixer mixer_;
    AudioClipLibrary clips_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace afus
