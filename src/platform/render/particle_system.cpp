/*
 * Steps the live particles once per late update, drops the expired ones, then emits new ones at
 * the set rate. Switching emission off leaves simulate moving whatever is still out, and emit adds
 * particles even while stopped. Both play and emit seed the generator on first use. A particle's
 * current colour and size are not stored but derived from its age when asked for.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::play_on_awake)
        .field("startLifetime", &ParticleSystem::start_lifetime)
        .field("startSpeed", &ParticleSystem::start_speed)
        .field("startSize", &ParticleSystem::start_size)
        .field("startSizeRandom", &ParticleSystem::start_size_random)
        .field("startColor", &ParticleSystem::start_color)
        .field("endColor", &ParticleSystem::end_color)
        .field("endSize", &ParticleSystem::end_size)
        .field("gravityModifier", &ParticleSystem::gravity_modifier)
        .field("emissionEnabled", &ParticleSystem::emission_enabled)
        .field("rateOverTime", &ParticleSystem::emission_rate)
        .field("maxParticles", &ParticleSystem::max_particles)
        .enumeration("simulationSpace", &ParticleSystem::simulation_space, {"Local", "World"})
        .field("shapeAngle", &ParticleSystem::shape_angle)
        .field("shapeRadius", &ParticleSystem::shape_radius)
        .field("texture", &ParticleSystem::texture)
        .field("additive", &ParticleSystem::additive)
        .field("randomSeed", &ParticleSystem::random_seed)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .method("Clear", &ParticleSystem::clear);
}

void ParticleSystem::awake() {
    (void)world().system<RenderSystem>();
    if (play_on_awake) play();
}

void ParticleSystem::late_update() { simulate(world().time().delta_time); }

void ParticleSystem::play() {
    // Seeded once per component: a later play continues the random sequence, and changing
    // random_seed by then has no effect.
    if (!seeded_) {
        random_.seed(static_cast<std::uint32_t>(random_seed));
        seeded_ = true;
    }
    if (!playing_) {
        time_ = 0;
        emit_accumulator_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::stop(bool clear_particles) {
    playing_ = false;
    emit_accumulator_ = 0;
    if (clear_particles) particles_.clear();
}

bool ParticleSystem::is_emitting() const { return playing_ && (looping || time_ < duration); }

void ParticleSystem::emit(int count) {
    if (!seeded_) {
        random_.seed(static_cast<std::uint32_t>(random_seed));
        seeded_ = true;
    }
    for (int i = 0; i < count && particle_count() < max_particles; ++i) emit_one();
}

void ParticleSystem::emit_one() {
    // Each particle takes five draws in a fixed order; adding or reordering one changes what a
    // seed produces.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A direction in the cone about +z, uniform over the cone's cap.
    const float half = std::clamp(shape_angle, 0.0f, 90.0f) * kDegToRad;
    // Drawing the cosine evenly, not the angle, covers the cap evenly: at 25 degrees it runs from
    // 1 to 0.906, and a draw of 0.5 gives 0.953, about 17.6 degrees.
    const float cos_theta = 1 - unit(random_) * (1 - std::cos(half));
    const float sin_theta = std::sqrt(std::max(0.0f, 1 - cos_theta * cos_theta));
    const float phi = unit(random_) * 2 * kPi;
    Vec3 dir{sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
    // Start on the cone's base disc, uniform over its area.
    const float r = std::max(shape_radius, 0.0f) * std::sqrt(unit(random_));
    const float a = unit(random_) * 2 * kPi;
    Vec3 start{r * std::cos(a), r * std::sin(a), 0};

    Particle p;
    // The floor keeps age / lifetime defined in color_of and size_of.
    p.lifetime = std::max(start_lifetime, 1e-3f);
    p.start_size = start_size * (1 + std::clamp(start_size_random, 0.0f, 1.0f) * (unit(random_) * 2 - 1));
    // World particles take the transform once, at birth, so moving the object later does not carry
    // them along.
    if (simulation_space == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.transform_point(start);
        p.velocity = t.transform_direction(dir) * start_speed;
    } else {
        p.position = start;
        p.velocity = dir * start_speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move first, so a particle emitted this frame starts where it was born.
    Vec3 gravity{0, -9.81f * gravity_modifier, 0};
    // Gravity points down in the world, so local particles need it in the object's axes, worked
    // out each step as the object may turn.
    if (simulation_space == SimulationSpace::Local && gravity_modifier != 0)
        gravity = transform().inverse_transform_direction(gravity);
    // Survivors are packed forward in order; out never passes i, so no unread particle is
    // overwritten.
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    if (!playing_) return;
    float emitting_time = dt;
    // A one-shot emits only for the part of the step before duration: with duration 5, time_ 4.95
    // and dt 0.1 that is 0.05 s.
    if (!looping) emitting_time = std::clamp(duration - time_, 0.0f, dt);
    time_ += dt;
    if (looping && duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
    if (!emission_enabled || emission_rate <= 0) return;
    emit_accumulator_ += emission_rate * emitting_time;
    // The fraction carries over: 2.5 due emits 2 and keeps 0.5, so low rates still emit at short
    // frame times.
    int due = static_cast<int>(emit_accumulator_);
    emit_accumulator_ -= static_cast<float>(due);
    // At the cap, particles not emitted are dropped, not saved for later.
    emit(due);
    // Tested after emit, so particles born in the last step keep a one-shot playing until they
    // expire.
    if (!looping && time_ >= duration && particles_.empty()) playing_ = false;
}

Color ParticleSystem::color_of(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    return start_color * lerp(Color::white(), end_color, t);
}

float ParticleSystem::size_of(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    // With end_size 0.5, a particle halfway through its life has 0.75 of its start size.
    return p.start_size * lerp(1.0f, end_size, t);
}

}  // namespace afus
