// The hit flash and the fade-out: a hit shows redMaterial on the enemy for
// `delay` seconds; once the watched life runs out the enemy waits `arjo`
// seconds, fades to transparent over fadeDuration and is removed 5 s after
// the fade began its wait.
//
// One flash at a time: a new hit restarts the flash, so the second of two
// quick hits still shows for the whole delay. One death at a time: the fade
// and removal start once, on the first frame the life is out (or once from
// mmmm). The fade starts from the enemy's own materials, so a flash still
// showing at death is put back first rather than popping back mid-fade.
//
// | component         | renderers        | watched life               | mmmm |
// | ChangeColor       | targetRenderer   | mo of bliseeee below 0     | no   |
// | ChangeColorSlatan | targetRenderers  | mo of bliseeee below 0     | yes  |
// | colorSpid         | targetRenderers  | VidaSpder of EnirjeSpedd <= 0 | yes |
//
// Index: ChangeColor, ChangeColorSlatan, colorSpid.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace afus {

class bliseeee;
class EnirjeSpedd;

namespace enemy {
inline constexpr float kRemoveAfterFade = 5.0f;  // seconds from the end of the arjo wait
// The fade's switch of a material to alpha blending, by the named
// properties and keywords the enemies' materials carry.
void switch_to_fade_blending(Material& m);
}  // namespace enemy

// ---------------------------------------------------------------- ChangeColor
// settings targetRenderer, redMaterial (a material file), delay,
// fadeDuration, yy, arjo; state originalMaterial (taken on start),
// fadeSequence; phases start, update; entry points ChangeToRedTemporarily,
// ResetMaterial, FadeOutGradually
class ChangeColor : public Component {
    AFUS_COMPONENT(ChangeColor, Component)
    static void describe(Describe<ChangeColor>& d);

    Ref<Renderer> targetRenderer;
    AssetRef redMaterial;
    std::shared_ptr<Material> originalMaterial;
    float delay = 2;         // seconds of red per hit
    float fadeDuration = 2;  // seconds
    SequenceHandle fadeSequence;
    Ref<bliseeee> yy;
    float arjo = 0;          // seconds between death and the fade

    void start() override;
    void update() override;

    void ChangeToRedTemporarily();
    void ResetMaterial();
    void FadeOutGradually();

    bool is_dying() const { return dying_; }

private:
    Sequence show_and_hide();
    Sequence fade();
    std::shared_ptr<Material> red_;
    bool dying_ = false;
};

// ---------------------------------------------------------------- ChangeColorSlatan
// settings targetRenderers, redMaterial, delay, fadeDuration, yy, arjo;
// state originalMaterials (one per set renderer, taken on start),
// fadeSequence; phases start, update; entry points ChangeToRedTemporarily,
// ResetMaterial, FadeOutGradually, mmmm (starts the fade and removal)
class ChangeColorSlatan : public Component {
    AFUS_COMPONENT(ChangeColorSlatan, Component)
    static void describe(Describe<ChangeColorSlatan>& d);

    std::vector<Ref<Renderer>> targetRenderers;
    AssetRef redMaterial;
    std::vector<std::shared_ptr<Material>> originalMaterials;
    float delay = 2;
    float fadeDuration = 2;
    SequenceHandle fadeSequence;
    Ref<bliseeee> yy;
    float arjo = 0;

    void start() override;
    void update() override;

    void ChangeToRedTemporarily();
    void ResetMaterial();
    void FadeOutGradually();
    void mmmm();

    bool is_dying() const { return dying_; }

private:
    Sequence show_and_hide();
    std::shared_ptr<Material> red_;
    bool dying_ = false;
};

// ---------------------------------------------------------------- colorSpid
// As ChangeColorSlatan, watching the spider's VidaSpder (dead at 0).
class colorSpid : public Component {
    AFUS_COMPONENT(colorSpid, Component)
    static void describe(Describe<colorSpid>& d);

    std::vector<Ref<Renderer>> targetRenderers;
    AssetRef redMaterial;
    std::vector<std::shared_ptr<Material>> originalMaterials;
    float delay = 2;
    float fadeDuration = 2;
    SequenceHandle fadeSequence;
    Ref<EnirjeSpedd> yy;
    float arjo = 0;

    void start() override;
    void update() override;

    void ChangeToRedTemporarily();
    void ResetMaterial();
    void FadeOutGradually();
    void mmmm();

    bool is_dying() const { return dying_; }

private:
    Sequence show_and_hide();
    std::shared_ptr<Material> red_;
    bool dying_ = false;
};

}  // namespace afus
