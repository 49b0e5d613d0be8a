/*
 * Gives the mixer a clock when no device pulls samples: each advance() hands the frame time
 * straight to AudioMixer::advance, so voices move on the caller's thread and no callback is
 * involved.
 */
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"

namespace afus {

namespace {

class HeadlessBackend final : public AudioBackend {
public:
    explicit HeadlessBackend(AudioMixer& mixer) : mixer_(mixer) {}
    bool has_device() const override { return false; }
    std::string name() const override { return "headless"; }
    void advance(double frame_seconds) override { mixer_.advance(frame_seconds); }

private:
    AudioMixer& mixer_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_headless_audio_backend(AudioMixer& mixer) {
    return std::make_unique<HeadlessBackend>(mixer);
}

}  // namespace afus
