// The SDL2 audio device backend. SDL stays in this file.
#include <SDL.h>
#include <dlfcn.h>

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

// ALSA writes its own lines to standard error while SDL probes for a card
// (eight of them on a machine that has none), before SDL can tell us
// anything. SDL loads ALSA at run time, so we do too rather than link it: the
// same library instance is shared, and its error handler is ours for as long
// as this object lives. Without ALSA on the machine this does nothing.
class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!library_) return;
        set_handler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (set_handler_) set_handler_(&ignore);
    }
    ~QuietAlsa() {
        if (set_handler_) set_handler_(nullptr);  // ALSA's own handler again, for real trouble later
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* library_ = nullptr;
    SetHandler set_handler_ = nullptr;
};

void log_sound_off(const char* reason) {
    log_warning(std::string("audio: no sound device; sound is off (") + reason + ")");
}

}  // namespace

std::unique_ptr<AudioBackend> open_device_audio_backend(AudioMixer& mixer) {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_sound_off(SDL_GetError());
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
        log_sound_off(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    auto backend = std::make_unique<DeviceBackend>(mixer, device, driver ? driver : "device");
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

}  // namespace afus
