/*
 * Builds a renderer's material on first use and copies it only when a caller asks to change it.
 * shared_material() fills the empty slot, material() goes through it and then clones unless
 * owns_instance_ is set, and set_material() recomputes that flag from the remembered copies.
 */
#include "platform/render/renderer.h"

#include <algorithm>

namespace afus {

AFUS_DEFINE_COMPONENT(Renderer)

void Renderer::describe(Describe<Renderer>& d) {
    d.enumeration("shadowCastingMode", &Renderer::shadow_casting, {"Off", "On", "ShadowsOnly"})
        .field("receiveShadows", &Renderer::receive_shadows);
}

std::shared_ptr<Material> Renderer::make_initial_material() { return default_material()->clone(); }

std::shared_ptr<Material> Renderer::shared_material() {
    if (!material_) {
        material_ = make_initial_material();
        remember_own(material_);
        owns_instance_ = true;  // built for this renderer alone
    }
    return material_;
}

std::shared_ptr<Material> Renderer::material() {
    std::shared_ptr<Material> in_use = shared_material();
    if (!owns_instance_) {
        material_ = in_use->clone();
        remember_own(material_);
        owns_instance_ = true;
    }
    return material_;
}

void Renderer::set_material(std::shared_ptr<Material> m) {
    // This clone is not remembered, so the next material() call copies it once more.
    if (!m) m = default_material()->clone();
    // Giving back the renderer's own earlier copy (a restore after a hit
    // flash) makes it the instance again rather than something to copy.
    owns_instance_ = std::any_of(own_instances_.begin(), own_instances_.end(),
                                 [&](const std::weak_ptr<Material>& w) { return w.lock() == m; });
    material_ = std::move(m);
}

const Material& Renderer::material_in_use() { return *shared_material(); }

void Renderer::reset_material() {
    material_.reset();
    // Forgetting the old copies means one handed back later counts as foreign and is cloned by
    // material().
    own_instances_.clear();
    owns_instance_ = false;
}

void Renderer::remember_own(const std::shared_ptr<Material>& m) {
    // Entries are weak and keep no copy alive; expired ones are dropped here so the list stays
    // short.
    std::erase_if(own_instances_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    own_instances_.push_back(m);
}

}  // namespace afus
