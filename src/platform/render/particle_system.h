// ParticleSystem: small camera-facing sprites emitted over time (dust, sparks).
//
// Particles leave from a cone around the object's forward (+z), as in
// mainstream engines (turn the object -90 degrees about x to emit upwards),
// move with their start speed under scaled gravity, and fade: a particle's
// colour goes from startColor to startColor x endColor over its lifetime,
// and its size from startSize to startSize x endSize.
//
// Simulated each frame after animation with the scaled frame time, so
// particles freeze while the game is paused. Random draws come from the
// system's own generator (randomSeed), so a run repeats exactly.
//
// Index: settings, state, phases, entry points, queries.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace afus {

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;  // metres per second, same space
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float start_size = 1;
};

class ParticleSystem : public Component {
    AFUS_COMPONENT(ParticleSystem, Component)
    static void describe(Describe<ParticleSystem>& d);

    // ---- settings
    float duration = 5;               // seconds of one emission cycle
    bool looping = true;              // cycles repeat; else emission stops after one
    bool play_on_awake = true;        // "playOnAwake"
    float start_lifetime = 5;         // "startLifetime", seconds
    float start_speed = 5;            // "startSpeed", metres per second
    float start_size = 1;             // "startSize", metres across
    float start_size_random = 0;      // "startSizeRandom": each size is scaled by 1 +/- this (0..1)
    Color start_color = Color::white();        // "startColor"
    Color end_color{1, 1, 1, 0};               // "endColor": multiplies startColor at the end of life
    float end_size = 1;                        // "endSize": multiplies startSize at the end of life
    float gravity_modifier = 0;                // "gravityModifier": times 9.81 m/s² downwards
    bool emission_enabled = true;              // "emissionEnabled"
    float emission_rate = 10;                  // "rateOverTime": particles per second
    int max_particles = 1000;                  // "maxParticles"
    SimulationSpace simulation_space = SimulationSpace::Local;  // "simulationSpace": Local, World
    float shape_angle = 25;           // "shapeAngle": cone half-angle, degrees (0: a straight jet)
    float shape_radius = 0.1f;        // "shapeRadius": metres; particles start within this disc
    AssetRef texture{"particle"};     // sprite texture (material.h names them)
    bool additive = false;            // adds light instead of blending over
    int random_seed = 1;              // "randomSeed"

    // ---- phases
    void awake() override;
    void late_update() override;

    // ---- entry points
    void play();
    // Stops emitting; particles already out live on unless `clear_particles`.
    void stop(bool clear_particles = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles now (within max_particles), playing or not.
    void emit(int count);
    // Advances by `dt` seconds as a frame would (tests and previews).
    void simulate(float dt);

    // ---- queries
    bool is_playing() const { return playing_; }
    // Playing and still within its emission time (a one-shot system has
    // stopped emitting after `duration` but may still be playing out).
    bool is_emitting() const;
    int particle_count() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    float time() const { return time_; }  // seconds into the current cycle
    // A particle's colour and size now.
    Color color_of(const Particle& p) const;
    float size_of(const Particle& p) const;

private:
    void emit_one();

    std::vector<Particle> particles_;
    std::mt19937 random_{1u};
    bool playing_ = false;
    bool seeded_ = false;
    float time_ = 0;
    float emit_accumulator_ = 0;
};

}  // namespace afus
