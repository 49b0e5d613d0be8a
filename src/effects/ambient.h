// Ambient effects, each a small component that stores nothing.
//
// PlayerDustTrail         dust under the running player, fading in and out
// SimpleDustTrail         dust on ground of one tag, following the ground
// ArrowPulseFade          a hint arrow that swings and breathes
// FloatingAndFadingArrow  a hint arrow shown only near the player, bobbing
// ZeroPulse               breathes its scale
// FullTextureScroller     a parallax backdrop that scrolls with the player
// AnimationWater          water scrolled each physics step
// WaterMovement           water scrolled by game time
// TreeAnimatorRandomizer  trees that sway out of step
// ChangeLightColor        a torch that changes colour as the player passes
// ShadowOnly              casts a shadow, is not drawn
// kircheScrapt            wraps round along x past `fin` back to `dibou`
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace afus {

class PlayerDustTrail : public Component {
    AFUS_COMPONENT(PlayerDustTrail, Component)
    static void describe(Describe<PlayerDustTrail>& d);

    Ref<ParticleSystem> dustParticles;
    float movementThreshold = 0.1f;
    float maxEmissionRate = 30;  // particles per second
    float currentEmissionRate = 0;
    float emissionLerpSpeed = 5;
    Ref<Animator> Player;

    void update() override;
};

class SimpleDustTrail : public Component {
    AFUS_COMPONENT(SimpleDustTrail, Component)
    static void describe(Describe<SimpleDustTrail>& d);

    ObjectRef dustTemplate;
    Vec3 offset{0, 0.02f, 0};
    LayerMask groundMask;
    float groundRayDistance = 1.0f;
    ObjectRef dustInstance;
    Ref<ParticleSystem> dustParticle;
    bool isGrounded = false;
    bool isDustAllowed = false;
    float maxEmissionRate = 40;
    float boost = 1.0f;
    std::string allowedTag = "Untagged";

    void start() override;
    void update() override;
};

class ArrowPulseFade : public Component {
    AFUS_COMPONENT(ArrowPulseFade, Component)
    static void describe(Describe<ArrowPulseFade>& d);

    float swingAngle = 30;  // degrees
    float swingSpeed = 2;
    float baseAlpha = 0.6f;
    float fadeAmplitude = 0.3f;
    float fadeSpeed = 2;
    Ref<SpriteRenderer> sr;  // own, on start
    Quat startRotation;      // local, on start

    void start() override;
    void update() override;
};

class FloatingAndFadingArrow : public Component {
    AFUS_COMPONENT(FloatingAndFadingArrow, Component)
    static void describe(Describe<FloatingAndFadingArrow>& d);

    ObjectRef player;
    float showDistance = 2.0f;
    float floatSpeed = 1.5f;
    float floatHeight = 0.15f;
    float fadeSpeed = 2;
    Vec3 startPos;  // local, on start
    Ref<SpriteRenderer> sr;
    float alphaBase = 0.6f;
    bool isVisible = false;

    void start() override;
    void update() override;
};

class ZeroPulse : public Component {
    AFUS_COMPONENT(ZeroPulse, Component)
    static void describe(Describe<ZeroPulse>& d);

    float scaleAmount = 1.2f;
    float speed = 1;
    Vec3 originalScale = Vec3::one();

    void start() override;
    void update() override;
};

class FullTextureScroller : public Component {
    AFUS_COMPONENT(FullTextureScroller, Component)
    static void describe(Describe<FullTextureScroller>& d);

    Ref<Animator> Player;
    ObjectRef player;
    float mainScrollSpeedX = 0.1f;
    float mainScrollSpeedY = 0.05f;
    float detailScrollSpeedX = 0.05f;
    float detailScrollSpeedY = 0.02f;
    Vec2 lastPlayerPos;

    void start() override;
    void update() override;

private:
    std::shared_ptr<Material> mat_;
};

class AnimationWater : public Component {
    AFUS_COMPONENT(AnimationWater, Component)
    static void describe(Describe<AnimationWater>& d);

    float speedX = 0.1f, speedY = 0.1f;
    float curX = 0, curY = 0;

    void start() override;
    void fixed_update() override;
};

class WaterMovement : public Component {
    AFUS_COMPONENT(WaterMovement, Component)
    static void describe(Describe<WaterMovement>& d);

    float scrollSpeedX = 0.1f, scrollSpeedY = 0.1f;
    Ref<Renderer> rend;  // own, on start

    void start() override;
    void update() override;
};

class TreeAnimatorRandomizer : public Component {
    AFUS_COMPONENT(TreeAnimatorRandomizer, Component)
    static void describe(Describe<TreeAnimatorRandomizer>& d);

    std::string animationStateName = "TreeWind";
    float minSpeed = 0.9f;
    float maxSpeed = 1.1f;

    void start() override;
};

class ChangeLightColor : public Component {
    AFUS_COMPONENT(ChangeLightColor, Component)
    static void describe(Describe<ChangeLightColor>& d);

    Color ss = Color::white();
    Ref<Light> torchLight;

    void on_trigger_enter(Collider& other) override;
};

class ShadowOnly : public Component {
    AFUS_COMPONENT(ShadowOnly, Component)
    static void describe(Describe<ShadowOnly>& d);

    void start() override;
};

class kircheScrapt : public Component {
    AFUS_COMPONENT(kircheScrapt, Component)
    static void describe(Describe<kircheScrapt>& d);

    float dibou = 0;  // world x it comes back to
    float fin = 0;    // world x past which it wraps

    void update() override;
};

}  // namespace afus
