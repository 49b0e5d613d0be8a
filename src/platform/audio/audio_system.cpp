#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"

namespace afus {

namespace {
AudioEngine* g_shared_engine = nullptr;
}  // namespace

void AudioSystem::install_shared_engine(AudioEngine* engine) { g_shared_engine = engine; }

AudioSystem::AudioSystem(World&) {
    if (g_shared_engine) {
        engine_ = g_shared_engine;
    } else {
        own_engine_ = std::make_unique<AudioEngine>(AudioOutput::Headless);
        engine_ = own_engine_.get();
    }
}

AudioSystem::~AudioSystem() {
    // Sources have stopped their voices in on_disable; a shared engine may
    // still hold one-shots fired at points, which belong to no object.
    if (!own_engine_) return;
    own_engine_->mixer().stop_all();
}

void AudioSystem::set_listener_position(Vec3 position) {
    listener_ = position;
    mixer().set_listener_position(position);
}

void AudioSystem::track(AudioSource& source) {
    if (source.tracked_) return;
    source.tracked_ = true;
    tracked_.emplace_back(&source);
}

void AudioSystem::end_frame(World& world) {
    listeners_.clear();  // kept between frames: no allocation per frame
    world.find_all_of_type(AudioListener::static_type(), listeners_);
    Vec3 ears = listener_;
    for (Component* c : listeners_) {
        if (c->enabled()) {
            ears = c->transform().position();
            break;
        }
    }
    AudioMixer& m = mixer();
    m.set_listener_position(ears);

    // Sources drop out once their voices have ended or they are destroyed.
    std::erase_if(tracked_, [&m](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (!s) return true;
        if (s->sync(m)) return false;
        s->tracked_ = false;
        return true;
    });

    engine_->advance(world.time().unscaled_delta_time);
}

void register_audio_components() {
    register_component<AudioSource>();
    register_component<AudioListener>();
}

}  // namespace afus
