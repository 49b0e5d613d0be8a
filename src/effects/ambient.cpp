/*
 * Drives scenery and small visual effects: dust under the player, pulsing arrows, scrolling
 * textures, animated trees, a light, a shadow caster and an object that wraps round. The
 * components do not call one another; they share only the helpers for game time, movement input
 * and sprite alpha. Several capture references or starting values in start() and use them in
 * update(). The sine-driven ones compute each pose from the captured start and not from the last
 * frame, so they do not drift.
 */
#include "effects/ambient.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlayerDustTrail)
AFUS_DEFINE_COMPONENT(SimpleDustTrail)
AFUS_DEFINE_COMPONENT(ArrowPulseFade)
AFUS_DEFINE_COMPONENT(FloatingAndFadingArrow)
AFUS_DEFINE_COMPONENT(ZeroPulse)
AFUS_DEFINE_COMPONENT(FullTextureScroller)
AFUS_DEFINE_COMPONENT(AnimationWater)
AFUS_DEFINE_COMPONENT(WaterMovement)
AFUS_DEFINE_COMPONENT(TreeAnimatorRandomizer)
AFUS_DEFINE_COMPONENT(ChangeLightColor)
AFUS_DEFINE_COMPONENT(ShadowOnly)
AFUS_DEFINE_COMPONENT(kircheScrapt)

namespace {

constexpr std::string_view kMainTexture = "_MainTex";
constexpr std::string_view kDetailTexture = "_DetailAlbedoMap";

float game_time(const Component& c) { return static_cast<float>(c.world().time().time); }

// The two axes are combined without a cap, so a full diagonal gives about 1.41 rather than 1. The
// cast is there to call system() on a const world; the input is only read.
float move_axes_length(const World& w) {
    const InputSystem& input = const_cast<World&>(w).system<InputSystem>();
    float h = input.axis("Horizontal"), v = input.axis("Vertical");
    return std::sqrt(h * h + v * v);
}

void set_alpha(SpriteRenderer& sprite, float alpha) {
    Color c = sprite.color();
    c.a = clamp01(alpha);
    sprite.set_color(c);
}

}  // namespace

// ---------------------------------------------------------------- dust

void PlayerDustTrail::describe(Describe<PlayerDustTrail>& d) {
    AFUS_FIELD(d, dustParticles);
    AFUS_FIELD(d, movementThreshold);
    AFUS_FIELD(d, maxEmissionRate);
    AFUS_FIELD(d, currentEmissionRate);
    AFUS_FIELD(d, emissionLerpSpeed);
    AFUS_FIELD(d, Player);
}

void PlayerDustTrail::update() {
    Animator* player = Player.get();
    ParticleSystem* dust = dustParticles.get();
    // Outside the BlendTree state nothing is written, so the particle system keeps the rate it
    // last had.
    if (!player || !dust || !player->is_in_state(contract::state::BlendTree)) return;
    float target = move_axes_length(world()) > movementThreshold ? maxEmissionRate : 0.0f;
    // Moves a share of the remaining gap each frame: from 0 towards 20 with delta 0.02 and speed 5
    // the share is 0.1, giving 2, then 3.8. The clamp keeps a long frame from overshooting the
    // target.
    currentEmissionRate += (target - currentEmissionRate) * clamp01(world().time().delta_time * emissionLerpSpeed);
    dust->emission_rate = currentEmissionRate;
}

void SimpleDustTrail::describe(Describe<SimpleDustTrail>& d) {
    AFUS_FIELD(d, dustTemplate);
    AFUS_FIELD(d, offset);
    AFUS_FIELD(d, groundMask);
    AFUS_FIELD(d, groundRayDistance);
    AFUS_FIELD(d, dustInstance);
    AFUS_FIELD(d, dustParticle);
    AFUS_FIELD(d, isGrounded);
    AFUS_FIELD(d, isDustAllowed);
    AFUS_FIELD(d, maxEmissionRate);
    AFUS_FIELD(d, boost);
    AFUS_FIELD(d, allowedTag);
}

void SimpleDustTrail::start() {
    Object* t = dustTemplate.get();
    if (!t) return;
    Object& copy = world().instantiate(*t, transform().position(), Quat::identity());
    dustInstance = &copy;
    ParticleSystem* particles = copy.get_component<ParticleSystem>();
    // The particle system may sit on the copy itself or on one of its children.
    if (!particles) particles = copy.get_component_in_children<ParticleSystem>();
    dustParticle = particles;
    if (particles) particles->play();
}

void SimpleDustTrail::update() {
    // The ray starts 0.2 above the object, so ground level with its position is still met from
    // above. That lift uses up part of groundRayDistance: a distance of 1 reaches 0.8 below the
    // position.
    auto hit = world().system<PhysicsSystem>().raycast(transform().position() + Vec3::up() * 0.2f, Vec3::down(),
                                                      groundRayDistance, groundMask);
    isGrounded = hit.has_value();
    isDustAllowed = hit && hit->object && hit->object->compare_tag(allowedTag);
    // The dust follows whatever ground is hit, even where the tag forbids emission; with no hit it
    // stays where it was.
    if (hit)
        if (Object* dust = dustInstance.get()) dust->transform().set_position(hit->point + offset);
    float rate = 0;
    // The cap matters on diagonals and with a large boost: length 1.41, boost 1 and a maximum of
    // 20 would give 28, and yields 20.
    if (isGrounded && isDustAllowed) rate = std::min(maxEmissionRate, move_axes_length(world()) * boost * maxEmissionRate);
    if (ParticleSystem* p = dustParticle.get()) p->emission_rate = rate;
}

// ---------------------------------------------------------------- arrows

void ArrowPulseFade::describe(Describe<ArrowPulseFade>& d) {
    AFUS_FIELD(d, swingAngle);
    AFUS_FIELD(d, swingSpeed);
    AFUS_FIELD(d, baseAlpha);
    AFUS_FIELD(d, fadeAmplitude);
    AFUS_FIELD(d, fadeSpeed);
    AFUS_FIELD(d, sr);
    AFUS_FIELD(d, startRotation);
}

void ArrowPulseFade::start() {
    startRotation = transform().local_rotation();
    sr = object().get_component<SpriteRenderer>();
}

void ArrowPulseFade::update() {
    float t = game_time(*this);
    // Multiplying on the right swings about the object's own z axis as it was at start; swingAngle
    // 10 moves it between -10 and 10 degrees.
    transform().set_local_rotation(startRotation * Quat::from_euler(0, 0, swingAngle * std::sin(t * swingSpeed)));
    // set_alpha clamps the sum, so base 0.7 with amplitude 0.5 runs from 0.2 up to 1 and rests
    // there for the part of the wave above it.
    if (SpriteRenderer* s = sr.get()) set_alpha(*s, baseAlpha + fadeAmplitude * std::sin(t * fadeSpeed));
}

void FloatingAndFadingArrow::describe(Describe<FloatingAndFadingArrow>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, showDistance);
    AFUS_FIELD(d, floatSpeed);
    AFUS_FIELD(d, floatHeight);
    AFUS_FIELD(d, fadeSpeed);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, sr);
    AFUS_FIELD(d, alphaBase);
    AFUS_FIELD(d, isVisible);
}

void FloatingAndFadingArrow::start() {
    startPos = transform().local_position();
    sr = object().get_component<SpriteRenderer>();
    // Hidden to agree with isVisible, because update() switches the renderer only when that flag
    // changes.
    if (SpriteRenderer* s = sr.get()) s->set_enabled(false);
    isVisible = false;
}

void FloatingAndFadingArrow::update() {
    Object* p = player.get();
    SpriteRenderer* s = sr.get();
    // A missing player counts as far away, which hides the arrow. The arrow's current position is
    // used, so its own bobbing enters the distance slightly.
    bool near = p && (p->transform().position() - transform().position()).length() <= showDistance;
    if (near) {
        if (!isVisible) {
            isVisible = true;
            if (s) s->set_enabled(true);
        }
        float t = game_time(*this);
        transform().set_local_position(startPos + Vec3{0, floatHeight * std::sin(t * floatSpeed), 0});
        // The swing is fixed at 0.2 either side: alphaBase 0.6 gives 0.4 to 0.8.
        if (s) set_alpha(*s, alphaBase + 0.2f * std::sin(t * fadeSpeed));
    } else if (isVisible) {
        isVisible = false;
        if (s) s->set_enabled(false);
    }
}

// ---------------------------------------------------------------- pulses and surfaces

void ZeroPulse::describe(Describe<ZeroPulse>& d) {
    AFUS_FIELD(d, scaleAmount);
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, originalScale);
}

void ZeroPulse::start() { originalScale = transform().local_scale(); }

void ZeroPulse::update() {
    // scaleAmount is the peak factor, and the trough mirrors it below 1: 1.2 pulses between 0.8
    // and 1.2, while 1 keeps the size still.
    transform().set_local_scale(originalScale * (1 + std::sin(game_time(*this) * speed) * (scaleAmount - 1)));
}

void FullTextureScroller::describe(Describe<FullTextureScroller>& d) {
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, mainScrollSpeedX);
    AFUS_FIELD(d, mainScrollSpeedY);
    AFUS_FIELD(d, detailScrollSpeedX);
    AFUS_FIELD(d, detailScrollSpeedY);
    AFUS_FIELD(d, lastPlayerPos);
}

void FullTextureScroller::start() {
    if (Renderer* r = object().get_component<Renderer>()) mat_ = r->material();
    // Seeded here so that the first update measures movement since start and not the distance from
    // the origin.
    if (Object* p = player.get()) lastPlayerPos = {p->transform().position().x, p->transform().position().y};
}

void FullTextureScroller::update() {
    Object* p = player.get();
    if (!p || !mat_) return;
    // lastPlayerPos is not updated during this state, so movement made meanwhile is added in one
    // step once scrolling resumes.
    if (Animator* a = Player.get(); a && a->is_in_state(contract::state::agheliAmathe)) return;
    Vec3 at = p->transform().position();
    float dx = at.x - lastPlayerPos.x, dy = at.y - lastPlayerPos.y;
    // The offset grows with the player's movement, not with time: 2 units along x at speed 0.1 add
    // 0.2, and a player at rest leaves the texture still.
    mat_->set_texture_offset(kMainTexture,
                             mat_->get_texture_offset(kMainTexture) + Vec2{dx * mainScrollSpeedX, dy * mainScrollSpeedY});
    if (mat_->has_texture(kDetailTexture))
        mat_->set_texture_offset(kDetailTexture, mat_->get_texture_offset(kDetailTexture) +
                                                     Vec2{dx * detailScrollSpeedX, dy * detailScrollSpeedY});
    lastPlayerPos = {at.x, at.y};
}

void AnimationWater::describe(Describe<AnimationWater>& d) {
    AFUS_FIELD(d, speedX);
    AFUS_FIELD(d, speedY);
    AFUS_FIELD(d, curX);
    AFUS_FIELD(d, curY);
}

void AnimationWater::start() {
    if (Renderer* r = object().get_component<Renderer>()) {
        // Continues from the material's own offset, so the first step does not make the texture
        // jump.
        Vec2 o = r->material()->get_texture_offset(kMainTexture);
        curX = o.x;
        curY = o.y;
    }
}

// Adds a fixed amount per physics step: 0.02 s at speed 0.5 moves the offset by 0.01.
void AnimationWater::fixed_update() {
    float dt = world().time().fixed_delta_time;
    curX += dt * speedX;
    curY += dt * speedY;
    if (Renderer* r = object().get_component<Renderer>()) r->material()->set_texture_offset(kMainTexture, {curX, curY});
}

void WaterMovement::describe(Describe<WaterMovement>& d) {
    AFUS_FIELD(d, scrollSpeedX);
    AFUS_FIELD(d, scrollSpeedY);
    AFUS_FIELD(d, rend);
}

void WaterMovement::start() { rend = object().get_component<Renderer>(); }

void WaterMovement::update() {
    float t = game_time(*this);
    // Computed from total game time, which replaces the material's own offset: at 4 s and speed
    // 0.25 it is 1.
    if (Renderer* r = rend.get()) r->material()->set_texture_offset(kMainTexture, {t * scrollSpeedX, t * scrollSpeedY});
}

// ---------------------------------------------------------------- trees, light, shadows, wrap-round

void TreeAnimatorRandomizer::describe(Describe<TreeAnimatorRandomizer>& d) {
    AFUS_FIELD(d, animationStateName);
    AFUS_FIELD(d, minSpeed);
    AFUS_FIELD(d, maxSpeed);
}

void TreeAnimatorRandomizer::start() {
    Animator* a = object().get_component<Animator>();
    if (!a) return;
    // Each tree draws its own starting point and speed, so trees that share a state do not move in
    // unison.
    a->play_from(animationStateName, world().random_range(0, 1), 0);
    a->set_speed(world().random_range(minSpeed, maxSpeed));
}

void ChangeLightColor::describe(Describe<ChangeLightColor>& d) {
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, torchLight);
}

void ChangeLightColor::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    // The light keeps this colour after the player leaves, as nothing here puts the old one back.
    if (Light* l = torchLight.get()) l->color = ss;
}

void ShadowOnly::describe(Describe<ShadowOnly>&) {}

void ShadowOnly::start() {
    if (Renderer* r = object().get_component<Renderer>()) r->set_shadows_only();
}

void kircheScrapt::describe(Describe<kircheScrapt>& d) {
    AFUS_FIELD(d, dibou);
    AFUS_FIELD(d, fin);
}

void kircheScrapt::update() {
    Vec3 p = transform().position();
    // Wraps in one direction only and drops the overshoot: with fin 50 and dibou -50, x 50.3
    // becomes -50. dibou must not exceed fin, or the object would be put back there on every
    // update.
    if (p.x > fin) transform().set_position({dibou, p.y, p.z});
}

}  // namespace afus
