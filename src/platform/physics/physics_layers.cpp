// Layers and the broadphase filter: which pairs Bullet may even consider.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

int clamp_layer(int layer, const char* what) {
    if (layer < 0 || layer >= kPhysicsLayerCount) {
        log_error(detail::function_label(what) + ": layer " + std::to_string(layer) + " is outside 0..31; using 0");
        return 0;
    }
    return layer;
}

bool PhysicsWorldImpl::layer_bits_collide(std::uint32_t a, std::uint32_t b) const {
    while (a) {
        int layer = __builtin_ctz(a);
        if (layer_rows[layer] & b) return true;
        a &= a - 1;
    }
    return false;
}

bool PhysicsWorldImpl::pair_allowed(const Proxy& a, const Proxy& b) const {
    if (!a.moving && !b.moving) return false;  // nothing static reports against static
    if (a.body && a.body == b.body) return false;
    if (!layer_bits_collide(a.layer_bits, b.layer_bits)) return false;
    if (a.trigger || b.trigger) return true;
    // Solid pairs matter only when something is simulated: kinematic bodies and
    // characters neither collide with statics nor with each other.
    return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Proxy* a = PhysicsWorldImpl::proxy_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = PhysicsWorldImpl::proxy_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && world_.pair_allowed(*a, *b);
}

void PhysicsWorldImpl::relink_all() {
    // A filter input changed for many objects at once: new broadphase proxies
    // make Bullet ask the filter again for every pair.
    for (std::uint32_t i = 1; i < bodies.end_index(); ++i) {
        BodyRec* b = bodies.at(i);
        if (!b) continue;
        unlink_body(*b);
        link_body(*b);
    }
    for (std::uint32_t i = 1; i < characters.end_index(); ++i) {
        CharacterRec* c = characters.at(i);
        if (!c || !c->enabled) continue;
        world.removeCollisionObject(c->shape->object.get());
        world.addCollisionObject(c->shape->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::set_layers_collide(int layer_a, int layer_b, bool collide) {
    AFUS_FAIL_SOFT(layer_a >= 0 && layer_a < kPhysicsLayerCount && layer_b >= 0 && layer_b < kPhysicsLayerCount,
                   "layers " + std::to_string(layer_a) + " and " + std::to_string(layer_b) + " must be 0..31");
    if (layers_collide(layer_a, layer_b) == collide) return;
    auto set = [&](int row, int bit) {
        if (collide)
            impl_->layer_rows[row] |= 1u << bit;
        else
            impl_->layer_rows[row] &= ~(1u << bit);
    };
    set(layer_a, layer_b);
    set(layer_b, layer_a);
    impl_->relink_all();
}

bool PhysicsWorld::layers_collide(int layer_a, int layer_b) const {
    if (layer_a < 0 || layer_a >= kPhysicsLayerCount || layer_b < 0 || layer_b >= kPhysicsLayerCount) return false;
    return (impl_->layer_rows[layer_a] >> layer_b) & 1u;
}

}  // namespace afus
