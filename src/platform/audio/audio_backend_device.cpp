// The SDL2 audio device backend. SDL stays in this file.
#include <SDL.h>

#include <span>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace afus {

namespace {

// About 21 ms at 48 kHz: short enough for footsteps to land on the beat,
// long enough that a busy frame does not starve the device.
constexpr Uint16 kDeviceBufferFrames = 1024;

class DeviceBackend final : public AudioBackend {
public:
    DeviceBackend(AudioMixer& mixer, SDL_AudioDeviceID device, std::string driver)
        : mixer_(mixer), device_(device), driver_(std::move(driver)) {}
    ~DeviceBackend() override {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool has_device() const override { return true; }
    std::string name() const override { return driver_; }
    void advance(double) override { mixer_.release_finished(); }

    // Device thread.
    static void SDLCALL fill(void* user, Uint8* stream, int len) {
        auto* mixer = static_cast<AudioMixer*>(user);
        mixer->mix(std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float)));
    }

private:
    AudioMixer& mixer_;
    SDL_AudioDeviceID device_;
    std::string driver_;
};

}  // namespace

std::unique_ptr<AudioBackend> open_device_audio_backend(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("audio: no audio output (") + SDL_GetError() + "); running without sound");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = &DeviceBackend::fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the
    // callback always sees 48 kHz float stereo.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        log_warning(std::string("audio: cannot open the audio device (") + SDL_GetError() +
                    "); running without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    auto backend = std::make_unique<DeviceBackend>(mixer, device, driver ? driver : "device");
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

}  // namespace afus
