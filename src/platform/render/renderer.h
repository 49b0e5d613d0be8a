// Renderer: the base of everything drawn from an object (meshes, lines).
//
// Holds the material and the shadow settings. The enabled flag hides it
// (the character's body parts are hidden this way when the camera comes close).
//
// Materials, as in mainstream engines: material() hands out the renderer's
// own copy, made from the shared material on first call, so changing it
// changes only this renderer; set_material() puts a given material in use
// as it is (shared with whoever else holds it).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace afus {

enum class ShadowCasting { Off, On, ShadowsOnly };

class Renderer : public Component {
    AFUS_COMPONENT(Renderer, Component)
    static void describe(Describe<Renderer>& d);

    // ---- settings
    ShadowCasting shadow_casting = ShadowCasting::On;  // "shadowCastingMode": Off, On, ShadowsOnly
    bool receive_shadows = true;                       // "receiveShadows"

    // ---- materials
    // This renderer's own instance (copied from the material in use on first call).
    std::shared_ptr<Material> material();
    // Uses `m` as it is; null goes back to the default material.
    void set_material(std::shared_ptr<Material> m);
    // The material in use, without copying (may be shared; never null).
    const Material& material_in_use();
    std::shared_ptr<Material> shared_material();

    // "Cast shadows only": the object throws its shadow but is not drawn.
    void set_shadows_only() { shadow_casting = ShadowCasting::ShadowsOnly; }
    bool is_shadows_only() const { return shadow_casting == ShadowCasting::ShadowsOnly; }

protected:
    // Subclasses build their starting material from their own settings here;
    // called once, when the material is first needed.
    virtual std::shared_ptr<Material> make_initial_material();
    // Drops the material so the next use rebuilds it from the settings.
    void reset_material();
    bool has_material() const { return static_cast<bool>(material_); }

private:
    void remember_own(const std::shared_ptr<Material>& m);

    std::shared_ptr<Material> material_;
    // Copies material() made for this renderer: given back through
    // set_material they are its own again, not something to copy.
    std::vector<std::weak_ptr<Material>> own_instances_;
    bool owns_instance_ = false;
};

}  // namespace afus
