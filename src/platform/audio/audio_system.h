// The world's audio system: the engine a world's sound components play
// through, the listener, and the per-frame upkeep of playing sources.
//
// At the end of every frame it (1) moves the listener to the first active
// AudioListener, if there is one, (2) pushes each playing source's settings
// and position to its voices, so that writing a field such as `volume`
// takes effect within the frame, and (3) advances the engine by the real
// frame time (the headless twin moves voices; a device only tidies up).
//
// The app installs its engine (the sound card) once at start-up with
// install_shared_engine(); without one, each world makes its own headless
// engine, so tests and scenario runs need no setup.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/core/world.h"

namespace afus {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    static constexpr int frame_order = system_order::audio;
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Install before the first world uses sound; nullptr returns to
    // per-world headless engines. The engine must outlive every world.
    static void install_shared_engine(AudioEngine* engine);

    AudioEngine& engine() { return *engine_; }
    AudioMixer& mixer() { return engine_->mixer(); }
    // A clip field's value: "sounds/door.wav", "generated:door", ... (see
    // audio_clip_library.h). nullptr for an empty or bad reference; a bad one
    // is logged once.
    AudioClipPtr load_clip(const AssetRef& clip) { return engine_->clips().load(clip.path); }

    // Where the listener stands when no AudioListener is active.
    void set_listener_position(Vec3 position);
    Vec3 listener_position() const { return listener_; }

    void end_frame(World& world) override;

private:
    friend class AudioSource;
    void track(AudioSource& source);

    std::unique_ptr<AudioEngine> own_engine_;
    AudioEngine* engine_ = nullptr;
    Vec3 listener_{};
    std::vector<Ref<AudioSource>> tracked_;  // sources with live voices
    std::vector<Component*> listeners_;      // scratch for the listener look-up
};

// The world's audio system, made on first use.
inline AudioSystem& audio_system(World& world) { return world.system<AudioSystem>(); }

// Registers the audio components with the type registry so scene files can
// name them ("AudioSource", "AudioListener").
void register_audio_components();

}  // namespace afus
