/*
 * Three components share one set of helpers for a red flash and a death fade. start stores the
 * original materials and loads the red one; a hit swaps red in and schedules the restore by method
 * name. update watches the life and starts the death sequence, which waits, calls FadeOutGradually
 * and schedules the object's removal. dying_ keeps that sequence single, while fadeSequence lets a
 * new fade replace a running one.
 */
#include "enemies/change_color.h"

#include <span>
#include <string>

#include "enemies/hurt_reactions.h"
#include "hazards/death/health.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

namespace enemy {

// Source alpha and its complement weight the two colours: at alpha 0.25 the surface gives a
// quarter and the background three quarters. Depth writes go off so the fading surface does not
// hide what is drawn behind it later.
void switch_to_fade_blending(Material& m) {
    m.set_float("_Mode", 2);
    m.set_int("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
    m.set_int("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    m.set_int("_ZWrite", 0);
    m.disable_keyword("_ALPHATEST_ON");
    m.enable_keyword("_ALPHABLEND_ON");
    m.disable_keyword("_ALPHAPREMULTIPLY_ON");
    m.render_queue = kRenderQueueTransparent;
}

namespace {

// Must equal the name registered in describe_common, because the delayed restore is scheduled,
// cancelled and queried by this string.
constexpr const char* kResetMethod = "ResetMaterial";

// The flash material, or none (no file set, or a file that does not read:
// the enemy then simply shows no flash, after one error line).
std::shared_ptr<Material> load_red(const Component& owner, const AssetRef& asset) {
    if (asset.empty()) return nullptr;
    std::string error;
    auto m = load_material_asset(asset.path, error);
    if (!m) {
        log_error(owner.type().name + " on \"" + owner.object().path() + "\": redMaterial: " + error);
        return nullptr;
    }
    // A clone gives each component its own red material, so a change to it does not reach the
    // loaded asset.
    return m->clone();
}

// Red now; the restore `delay` seconds after the latest hit.
void show_red(Component& owner, std::span<const Ref<Renderer>> renderers, const std::shared_ptr<Material>& red,
              float delay) {
    for (const Ref<Renderer>& r : renderers)
        if (Renderer* renderer = r.get()) renderer->set_material(red);
    // Drops the restore left by an earlier hit. With delay 2 and hits at 0 and 1.5 seconds, red
    // lasts until 3.5; otherwise the first restore would end it at 2.
    owner.cancel_invoke(kResetMethod);
    owner.invoke_later(kResetMethod, delay);
}

void restore(std::span<const Ref<Renderer>> renderers, std::span<const std::shared_ptr<Material>> stored) {
    for (std::size_t i = 0; i < renderers.size() && i < stored.size(); ++i)
        if (Renderer* r = renderers[i].get()) r->set_material(stored[i]);
}

// The fade itself. keep_start_rgb: the colour read when the fade begins is
// written back with each alpha (ChangeColor); otherwise each material keeps
// whatever red, green and blue it has at each step.
Sequence fade_renderers(World& world, std::vector<Ref<Renderer>> renderers, float duration, bool keep_start_rgb) {
    // Shared pointers keep the materials alive across the frames of the fade, and the loop writes
    // to them directly without looking up the renderers again.
    std::vector<std::shared_ptr<Material>> faded;
    for (const Ref<Renderer>& r : renderers)
        if (Renderer* renderer = r.get()) {
            std::shared_ptr<Material> m = renderer->material();
            switch_to_fade_blending(*m);
            faded.push_back(std::move(m));
        }
    // The first material's alpha is the starting point for all of them, so parts with different
    // alphas jump to a common value on the first step.
    const float start_alpha = faded.empty() ? 1.0f : faded.front()->color.a;
    std::vector<Color> start_rgb;
    for (const auto& m : faded) start_rgb.push_back(m->color);
    float elapsed = 0;
    while (elapsed < duration) {
        // From alpha 0.8 over 2 seconds, 0.5 seconds in gives 0.8 * (1 - 0.25) = 0.6.
        const float alpha = start_alpha * (1 - clamp01(elapsed / duration));
        for (std::size_t i = 0; i < faded.size(); ++i) {
            Color c = keep_start_rgb ? start_rgb[i] : faded[i]->color;
            c.a = alpha;
            faded[i]->color = c;
        }
        elapsed += world.time().delta_time;
        co_await next_frame();
    }
    // The last step in the loop can still leave some alpha, since it is computed before elapsed
    // grows. This ends at exactly 0, and also covers a duration of 0, where the loop and its
    // division are skipped.
    for (const auto& m : faded) m->color.a = 0;
}

// The death: wait arjo, fade, and remove the whole object 5 s later.
template <class Flash>
Sequence show_and_hide_of(Flash& c) {
    co_await wait_seconds(c.arjo);
    c.FadeOutGradually();
    // FadeOutGradually only starts the fade and returns, so the removal time runs alongside it; a
    // fadeDuration above kRemoveAfterFade is cut short by the removal.
    c.world().destroy(c.object(), kRemoveAfterFade);
}

// Shared by the three components, so each must have these members under the same names; yy may
// differ in type.
template <class Flash>
void describe_common(Describe<Flash>& d) {
    AFUS_FIELD(d, redMaterial);
    AFUS_FIELD(d, delay);
    AFUS_FIELD(d, fadeDuration);
    AFUS_FIELD(d, yy);
    AFUS_FIELD(d, arjo);
    d.method("ChangeToRedTemporarily", &Flash::ChangeToRedTemporarily);
    d.method("ResetMaterial", &Flash::ResetMaterial);
    d.method("FadeOutGradually", &Flash::FadeOutGradually);
}

}  // namespace
}  // namespace enemy

// ---------------------------------------------------------------- ChangeColor
AFUS_DEFINE_COMPONENT(ChangeColor)

void ChangeColor::describe(Describe<ChangeColor>& d) {
    AFUS_FIELD(d, targetRenderer);
    enemy::describe_common(d);
}

void ChangeColor::start() {
    if (Renderer* r = targetRenderer.get()) originalMaterial = r->material();
    red_ = enemy::load_red(*this, redMaterial);
}

void ChangeColor::update() {
    const bliseeee* life = yy.get();
    // A life of exactly 0 still counts as alive here, and without a yy no death starts.
    if (dying_ || !life || life->mo >= 0) return;
    dying_ = true;
    start_sequence(show_and_hide());
}

Sequence ChangeColor::show_and_hide() { return enemy::show_and_hide_of(*this); }

void ChangeColor::ChangeToRedTemporarily() {
    // Without a stored original the red could not be undone, so no flash starts.
    if (!targetRenderer.get() || !red_ || !originalMaterial) return;
    enemy::show_red(*this, std::span(&targetRenderer, 1), red_, delay);
}

void ChangeColor::ResetMaterial() {
    Renderer* r = targetRenderer.get();
    if (r && originalMaterial) r->set_material(originalMaterial);
}

void ChangeColor::FadeOutGradually() {
    if (!targetRenderer.get()) return;
    // A pending restore means red is showing. Cancelling it and restoring first makes the fade
    // pick up the original material, and no later restore interrupts it.
    if (is_invoking(enemy::kResetMethod)) {
        cancel_invoke(enemy::kResetMethod);
        ResetMaterial();
    }
    // Two fades running together would both write alpha to the same material.
    stop_sequence(fadeSequence);
    // The final true holds red, green and blue at their values from the start of the fade; the
    // multi-renderer components pass false.
    fadeSequence = start_sequence(enemy::fade_renderers(world(), {targetRenderer}, fadeDuration, true));
}

// ---------------------------------------------------------------- ChangeColorSlatan
AFUS_DEFINE_COMPONENT(ChangeColorSlatan)

void ChangeColorSlatan::describe(Describe<ChangeColorSlatan>& d) {
    AFUS_FIELD(d, targetRenderers);
    enemy::describe_common(d);
    d.method("mmmm", &ChangeColorSlatan::mmmm);
}

void ChangeColorSlatan::start() {
    for (const Ref<Renderer>& r : targetRenderers)
        if (Renderer* renderer = r.get()) originalMaterials.push_back(renderer->material());
    red_ = enemy::load_red(*this, redMaterial);
}

void ChangeColorSlatan::update() {
    const bliseeee* life = yy.get();
    if (!dying_ && life && life->mo < 0) mmmm();
}

void ChangeColorSlatan::mmmm() {
    // Reached from update and by method name, so the flag is tested here as well; a second call
    // does not restart the wait or the removal.
    if (dying_) return;
    dying_ = true;
    start_sequence(show_and_hide());
}

Sequence ChangeColorSlatan::show_and_hide() { return enemy::show_and_hide_of(*this); }

void ChangeColorSlatan::ChangeToRedTemporarily() {
    if (!red_ || originalMaterials.empty()) return;
    enemy::show_red(*this, targetRenderers, red_, delay);
}

void ChangeColorSlatan::ResetMaterial() { enemy::restore(targetRenderers, originalMaterials); }

void ChangeColorSlatan::FadeOutGradually() {
    if (is_invoking(enemy::kResetMethod)) {
        cancel_invoke(enemy::kResetMethod);
        ResetMaterial();
    }
    stop_sequence(fadeSequence);
    fadeSequence = start_sequence(enemy::fade_renderers(world(), targetRenderers, fadeDuration, false));
}

// ---------------------------------------------------------------- colorSpid
AFUS_DEFINE_COMPONENT(colorSpid)

void colorSpid::describe(Describe<colorSpid>& d) {
    AFUS_FIELD(d, targetRenderers);
    enemy::describe_common(d);
    d.method("mmmm", &colorSpid::mmmm);
}

void colorSpid::start() {
    for (const Ref<Renderer>& r : targetRenderers)
        if (Renderer* renderer = r.get()) originalMaterials.push_back(renderer->material());
    red_ = enemy::load_red(*this, redMaterial);
}

void colorSpid::update() {
    const EnirjeSpedd* life = yy.get();
    // Unlike the bliseeee watchers, this one treats exactly 0 as dead.
    if (!dying_ && life && life->VidaSpder <= 0) mmmm();
}

void colorSpid::mmmm() {
    if (dying_) return;
    dying_ = true;
    start_sequence(show_and_hide());
}

Sequence colorSpid::show_and_hide() { return enemy::show_and_hide_of(*this); }

void colorSpid::ChangeToRedTemporarily() {
    if (!red_ || originalMaterials.empty()) return;
    enemy::show_red(*this, targetRenderers, red_, delay);
}

void colorSpid::ResetMaterial() { enemy::restore(targetRenderers, originalMaterials); }

void colorSpid::FadeOutGradually() {
    if (is_invoking(enemy::kResetMethod)) {
        cancel_invoke(enemy::kResetMethod);
        ResetMaterial();
    }
    stop_sequence(fadeSequence);
    // The renderer list is copied into the sequence, so later edits to targetRenderers do not
    // affect a running fade.
    fadeSequence = start_sequence(enemy::fade_renderers(world(), targetRenderers, fadeDuration, false));
}

}  // namespace afus
