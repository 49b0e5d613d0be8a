#include "platform/audio/audio_engine.h"

namespace afus {

AudioEngine::AudioEngine(AudioOutput output, std::filesystem::path content_dir) : clips_(std::move(content_dir)) {
    if (output == AudioOutput::Device) backend_ = open_device_audio_backend(mixer_);
    if (!backend_) backend_ = make_headless_audio_backend(mixer_);
}

AudioEngine::~AudioEngine() {
    backend_.reset();  // stop the device thread before anything else goes
}

}  // namespace afus
