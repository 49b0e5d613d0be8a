/*
 * Leans platforms under their riders, with one set of template helpers serving three classes.
 * start_tilting() stores the rest rotation and prepares the sound, so it must run before any
 * update(). Each update() then picks a target angle from where the riders are and hands it to
 * lean_towards(), which moves the platform and drives the sound from the same lean.
 */
#include "objects/platforms/tilting_platforms.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SmoothZAxisWobble)
AFUS_DEFINE_COMPONENT(FINdAWAEANNNN)
AFUS_DEFINE_COMPONENT(SPISYALLL)

bool renderer_half_sizes(const Object& o, float& half_x, float& half_z) {
    // When this returns false, half_x and half_z are left untouched.
    auto* renderer = o.get_component<MeshRenderer>();
    if (!renderer) return false;
    const auto& mesh = renderer->mesh();
    if (!mesh) return false;
    const Vec3 lo = mesh->bounds_min();
    const Vec3 hi = mesh->bounds_max();
    // Inverted infinities make the first corner replace both ends.
    Vec3 wmin{INFINITY, INFINITY, INFINITY};
    Vec3 wmax{-INFINITY, -INFINITY, -INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose low or high per axis: 5 is binary 101, giving high x, low y,
        // high z. All eight are transformed because rotation can make any of them the outermost.
        const Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vec3 w = o.transform().transform_point(local);
        for (int i = 0; i < 3; ++i) {
            wmin[i] = std::min(wmin[i], w[i]);
            wmax[i] = std::max(wmax[i], w[i]);
        }
    }
    // Measured along the world axes: a mesh 8 long in X and 2 in Z, turned a quarter about Y,
    // gives half_x = 1 and half_z = 4.
    half_x = (wmax.x - wmin.x) * 0.5f;
    half_z = (wmax.z - wmin.z) * 0.5f;
    return true;
}

namespace {

// The members share everything but who tilts them and how far; T is one of
// the three classes, whose shared fields carry the same names.
template <class T>
void start_tilting(T& self) {
    // With itself as pivot, the platform measures its riders in a space that leans along with it.
    if (!self.pivotCenter) self.pivotCenter = &self.object();
    self.initialRotation = self.transform().rotation();
    AudioSource* sound = self.object().template get_component<AudioSource>();
    self.wobbleSound = sound;
    if (sound) {
        // lean_towards() starts the sound once and lets it run for as long as the lean lasts,
        // which needs looping.
        sound->loop = true;
        sound->play_on_start = false;
        sound->stop();  // enabled before this start, it may already have begun
    }
}

// Local position of `who` in the pivot's space.
Vec3 local_to_pivot(const Object& pivot, const Object& who) {
    return pivot.transform().inverse_transform_point(who.transform().position());
}

template <class T>
void lean_towards(T& self, float target) {
    const float dt = self.world().time().delta_time;
    // With smoothness 5 and a 0.02 s frame the step is a tenth of the gap: from 0 towards -15 the
    // lean goes to -1.5, then -2.85. The clamp makes a frame longer than 0.2 s land on the target
    // instead of overshooting.
    self.currentZ += delta_angle(self.currentZ, target) * std::clamp(dt * self.tiltSmoothness, 0.0f, 1.0f);
    // Built from the start-up rotation and the whole lean, so turns do not pile up from frame to
    // frame.
    self.transform().set_rotation(self.initialRotation * Quat::angle_axis(self.currentZ, Vec3::forward()));

    AudioSource* sound = self.wobbleSound.get();
    if (!sound) return;
    const float lean = std::fabs(self.currentZ);
    if (lean >= self.soundThreshold) {
        // Without this test the sound would be started again each frame.
        if (!sound->is_playing()) sound->play();
        const float span = self.maxVolumeAtAngle - self.soundThreshold;
        // With a threshold of 1 and full volume at 10, a lean of 5.5 degrees gives (5.5 - 1) / 9 =
        // 0.5. Equal settings would divide by zero, so they give volume 0.
        sound->volume = span == 0 ? 0.0f : std::clamp((lean - self.soundThreshold) / span, 0.0f, 1.0f);
    } else if (sound->is_playing()) {
        sound->stop();
    }
}

// Height is ignored, so a rider in mid-jump above the platform still counts. The edges are
// included.
template <class T>
bool inside_footprint(const T& self, Vec3 p) {
    return std::fabs(p.x) <= self.platformHalfSizeX && std::fabs(p.z) <= self.platformHalfSizeZ;
}

// The minus sign lowers the rider's side, since a positive turn about Z raises +X. With
// wobbleDistance 2 and maxAngle 15, x = 1 gives -7.5, and x = 2 or more gives -15.
template <class T>
float footprint_target(const T& self, float x) {
    // A zero wobbleDistance leans fully to the side the rider stands on, not by x / 0.
    const float ratio = self.wobbleDistance != 0 ? x / self.wobbleDistance : (x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f));
    return -std::clamp(ratio, -1.0f, 1.0f) * self.maxAngle;
}

template <class T>
void describe_shared(Describe<T>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, pivotCenter);
    AFUS_FIELD(d, maxAngle);
    AFUS_FIELD(d, tiltSmoothness);
    AFUS_FIELD(d, soundThreshold);
    AFUS_FIELD(d, maxVolumeAtAngle);
    AFUS_FIELD(d, initialRotation);
    AFUS_FIELD(d, wobbleSound);
    AFUS_FIELD(d, currentZ);
}

}  // namespace

// ---------------------------------------------------------------- SmoothZAxisWobble
void SmoothZAxisWobble::describe(Describe<SmoothZAxisWobble>& d) {
    describe_shared(d);
    AFUS_FIELD(d, platformRadius);
}

void SmoothZAxisWobble::start() {
    start_tilting(*this);
    float half_x = 0, half_z = 0;
    // The larger half size becomes the radius, replacing the one set; without a renderer or mesh
    // the set value stays.
    if (renderer_half_sizes(object(), half_x, half_z))
        platformRadius = std::max(half_x, half_z);
    else
        log_warning("Renderer not found! Using default radius.");
}

void SmoothZAxisWobble::update() {
    Object* hero = player.get();
    Object* pivot = pivotCenter.get();
    if (!hero || !pivot) return;
    float target = 0;
    // This is the full 3D distance, so height counts here, unlike in the footprint test. Full lean
    // comes at one local unit from the pivot: x = 0.5 gives half of maxAngle.
    if ((hero->transform().position() - pivot->transform().position()).length() <= platformRadius)
        target = -std::clamp(local_to_pivot(*pivot, *hero).x, -1.0f, 1.0f) * maxAngle;
    lean_towards(*this, target);
}

// ---------------------------------------------------------------- FINdAWAEANNNN
void FINdAWAEANNNN::describe(Describe<FINdAWAEANNNN>& d) {
    describe_shared(d);
    AFUS_FIELD(d, wobbleDistance);
    AFUS_FIELD(d, platformHalfSizeX);
    AFUS_FIELD(d, platformHalfSizeZ);
}

void FINdAWAEANNNN::start() {
    start_tilting(*this);
    float half_x = 0, half_z = 0;
    if (renderer_half_sizes(object(), half_x, half_z))
        platformHalfSizeX = half_x;  // the Z half size stays as set
    else
        log_warning("Renderer not found! Using default platform size.");
}

void FINdAWAEANNNN::update() {
    Object* hero = player.get();
    Object* pivot = pivotCenter.get();
    if (!hero || !pivot) return;
    const Vec3 p = local_to_pivot(*pivot, *hero);
    // lean_towards() runs with nobody inside too, since it is what eases the platform back to
    // level and stops the sound.
    lean_towards(*this, inside_footprint(*this, p) ? footprint_target(*this, p.x) : 0.0f);
}

// ---------------------------------------------------------------- SPISYALLL
void SPISYALLL::describe(Describe<SPISYALLL>& d) {
    describe_shared(d);
    AFUS_FIELD(d, wobbleDistance);
    AFUS_FIELD(d, platformHalfSizeX);
    AFUS_FIELD(d, platformHalfSizeZ);
    AFUS_FIELD(d, enemy);
}

void SPISYALLL::start() {
    start_tilting(*this);
    float half_x = 0, half_z = 0;
    // On failure the X half size stays as set, with no warning logged.
    if (renderer_half_sizes(object(), half_x, half_z)) platformHalfSizeX = half_x;
}

void SPISYALLL::update() {
    Object* hero = player.get();
    Object* foe = enemy.get();
    Object* pivot = pivotCenter.get();
    // One rider is enough, but there must be a pivot to measure from.
    if ((!hero && !foe) || !pivot) return;
    bool found = false;
    float x = 0;
    // x keeps its sign while distances are compared without it. With the player at 1 and the enemy
    // at -3, both inside, x ends as -3 and the platform leans to the enemy's side.
    for (Object* who : {hero, foe}) {
        if (!who) continue;
        const Vec3 p = local_to_pivot(*pivot, *who);
        // Strictly greater: on a tie the player, measured first, keeps it.
        if (inside_footprint(*this, p) && (!found || std::fabs(p.x) > std::fabs(x))) {
            x = p.x;
            found = true;
        }
    }
    lean_towards(*this, found ? footprint_target(*this, x) : 0.0f);
}

}  // namespace afus
