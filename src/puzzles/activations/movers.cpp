/*
 * Moves objects along world x with no outside calls. SmoothMoveWithSound runs one endless sequence
 * of ease, stop, pause and reverse, while MoveWithSounds derives x from the world clock each frame
 * and starts a clip when its direction changes. Both measure from the position recorded in start,
 * so a later push along x does not shift the path.
 */
#include "puzzles/activations/movers.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SmoothMoveWithSound)
AFUS_DEFINE_COMPONENT(MoveWithSounds)

void SmoothMoveWithSound::describe(Describe<SmoothMoveWithSound>& d) {
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, moveDuration);
    AFUS_FIELD(d, pauseDuration);
    AFUS_FIELD(d, moveSound);
    AFUS_FIELD(d, startPosition);
    AFUS_FIELD(d, movingRight);
}

void SmoothMoveWithSound::start() {
    startPosition = transform().position();
    start_sequence(shuttle());
}

Sequence SmoothMoveWithSound::shuttle() {
    for (;;) {
        // The ends are worked out per leg, so a changed moveDistance counts from the next one.
        Vec3 far = startPosition + Vec3::right() * moveDistance;
        Vec3 from = movingRight ? startPosition : far;
        Vec3 to = movingRight ? far : startPosition;
        if (AudioSource* s = moveSound.get(); s && !s->is_playing()) s->play();
        for (float elapsed = 0; elapsed < moveDuration; elapsed += world().time().delta_time) {
            float t = clamp01(elapsed / moveDuration);
            // Eases in and out: t 0.25 gives about 0.156 of the way and t 0.5 gives half.
            transform().set_position(from + (to - from) * (3 * t * t - 2 * t * t * t));
            co_await next_frame();
        }
        // The loop ends before t reaches 1, so the exact end is set here. With a moveDuration of 0
        // this is the whole move.
        transform().set_position(to);
        if (AudioSource* s = moveSound.get(); s && s->is_playing()) s->stop();
        co_await wait_seconds(pauseDuration);
        movingRight = !movingRight;
    }
}

void MoveWithSounds::describe(Describe<MoveWithSounds>& d) {
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, distance);
    AFUS_FIELD(d, forwardClip);
    AFUS_FIELD(d, backwardClip);
    AFUS_FIELD(d, startX);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, movingForward);
}

void MoveWithSounds::start() {
    startX = transform().position().x;
    audioSource = object().get_component<AudioSource>();
}

void MoveWithSounds::update() {
    Vec3 p = transform().position();
    float span = 2 * distance;
    float x = startX - distance;
    // Keeps fmod from dividing by zero.
    if (span > 0) {
        float u = static_cast<float>(world().time().time) * speed;
        // A triangle wave: with distance 3 the span is 6, so u 0 gives startX - 3, u 6 gives
        // startX + 3 and u 9 is back at startX.
        float ping = span - std::abs(std::fmod(u, 2 * span) - span);
        x = startX + ping - distance;
    }
    // An unchanged x counts as backward.
    bool forward = x > p.x;
    if (forward != movingForward) {
        movingForward = forward;
        const AssetRef& clip = forward ? forwardClip : backwardClip;
        if (AudioSource* s = audioSource.get(); s && !clip.empty()) {
            s->set_clip(clip);
            s->play();
        }
    }
    transform().set_position({x, p.y, p.z});
}

}  // namespace afus
