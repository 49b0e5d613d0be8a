// 2D boxes in the XY plane and the one ray the game casts against them. A
// handful of boxes per scene: a plain loop beats any structure here.
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// Keeps the cosine and sine instead of the angle, so raycast_2d needs no trigonometry per box. The
// angle is in degrees, counter-clockwise: at 90 the pair is (0, 1) and the box's own x axis points
// along world +y.
void set_pose(FlatBoxRec& b, Vec2 center, float angle) {
    b.center = center;
    b.cos_a = std::cos(angle * kDegToRad);
    b.sin_a = std::sin(angle * kDegToRad);
}

// Looks an id up by index and generation together, and logs when nothing matches. Callers pass
// their own signature as what, so the message names the public call that got the bad id, and they
// must handle the null.
FlatBoxRec* find_box(PhysicsWorldImpl& w, FlatBoxId id, const char* what) {
    FlatBoxRec* b = w.flat_boxes.get(id.index, id.generation);
    if (!b) log_error(detail::function_label(what) + ": no 2D box " + std::to_string(id.index) + ":" + std::to_string(id.generation));
    return b;
}

}  // namespace

FlatBoxId PhysicsWorld::create_flat_box(const FlatBoxDef& def) {
    auto b = std::make_unique<FlatBoxRec>();
    set_pose(*b, def.center, def.angle);
    // The sign of a size is dropped, so a mirrored size of -2 still gives a half extent of 1; the
    // slab test below relies on half extents that are not negative.
    b->half = Vec2{std::fabs(def.size.x) * 0.5f, std::fabs(def.size.y) * 0.5f};
    b->layer = def.layer >= 0 && def.layer < kPhysicsLayerCount ? def.layer : 0;
    if (b->layer != def.layer)
        log_error(detail::function_label(__PRETTY_FUNCTION__) + ": layer " + std::to_string(def.layer) + " is outside 0..31; using 0");
    b->trigger = def.is_trigger;
    b->enabled = def.enabled;
    b->user_data = def.user_data;
    FlatBoxRec* rec = impl_->flat_boxes.add(std::move(b));
    return {rec->index, rec->generation};
}

void PhysicsWorld::destroy_flat_box(FlatBoxId id) {
    if (FlatBoxRec* b = find_box(*impl_, id, __PRETTY_FUNCTION__)) impl_->flat_boxes.remove(b->index);
}

void PhysicsWorld::set_flat_box_pose(FlatBoxId id, Vec2 center, float angle) {
    if (FlatBoxRec* b = find_box(*impl_, id, __PRETTY_FUNCTION__)) set_pose(*b, center, angle);
}

void PhysicsWorld::set_flat_box_size(FlatBoxId id, Vec2 size) {
    if (FlatBoxRec* b = find_box(*impl_, id, __PRETTY_FUNCTION__))
        b->half = Vec2{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
}

void PhysicsWorld::set_flat_box_enabled(FlatBoxId id, bool enabled) {
    if (FlatBoxRec* b = find_box(*impl_, id, __PRETTY_FUNCTION__)) b->enabled = enabled;
}

void PhysicsWorld::set_flat_box_layer(FlatBoxId id, int layer) {
    FlatBoxRec* b = find_box(*impl_, id, __PRETTY_FUNCTION__);
    if (!b) return;
    // Unlike creation, which falls back to layer 0, a bad layer here leaves the old one in place.
    // The range matters because raycast_2d shifts a 32-bit one by this number.
    AFUS_FAIL_SOFT(layer >= 0 && layer < kPhysicsLayerCount,
                   "layer " + std::to_string(layer) + " is outside 0..31; ignored");
    b->layer = layer;
}

// Runs a slab test in each box's own frame and keeps the nearest hit. Disabled boxes, layers
// outside the filter's mask and unwanted triggers are passed over.
std::optional<RaycastHit2D> PhysicsWorld::raycast_2d(Vec2 origin, Vec2 direction, float max_distance,
                                                      const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    float len = direction.length();
    // The comparisons are negated so that a NaN length or distance also ends here; a zero
    // direction would otherwise be divided by its length.
    if (!(len > 1e-8f) || !(max_distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return std::nullopt;
    Vec2 dir = direction / len;
    bool triggers = w.hits_triggers(filter);

    std::optional<RaycastHit2D> best;
    for (std::uint32_t i = 1; i < w.flat_boxes.end_index(); ++i) {
        const FlatBoxRec* b = w.flat_boxes.at(i);
        if (!b || !b->enabled || !((1u << b->layer) & filter.layer_mask) || (b->trigger && !triggers)) continue;
        // Into the box's frame: rotate by -angle about its centre.
        Vec2 rel = origin - b->center;
        Vec2 o{b->cos_a * rel.x + b->sin_a * rel.y, -b->sin_a * rel.x + b->cos_a * rel.y};
        Vec2 d{b->cos_a * dir.x + b->sin_a * dir.y, -b->sin_a * dir.x + b->cos_a * dir.y};
        // Rotation keeps lengths and dir is a unit vector, so these are world distances. With half
        // extents of 1 at the origin, a ray from x = -3 along +x enters at 2 and leaves at 4.
        // Starting t_enter at 0 rejects a box behind the ray, whose t_exit is negative.
        float t_enter = 0.0f, t_exit = std::numeric_limits<float>::infinity();
        Vec2 normal_local{};
        bool inside = true, missed = false;
        for (int axis = 0; axis < 2 && !missed; ++axis) {
            float oa = axis == 0 ? o.x : o.y, da = axis == 0 ? d.x : d.y, h = axis == 0 ? b->half.x : b->half.y;
            if (std::fabs(oa) > h) inside = false;
            // A ray parallel to this pair of sides cannot cross them: it runs between them or
            // misses the box. Skipping the division also avoids dividing by zero.
            if (std::fabs(da) < 1e-12f) {
                if (std::fabs(oa) > h) missed = true;
                continue;
            }
            float t0 = (-h - oa) / da, t1 = (h - oa) / da;
            float sign = -1.0f;  // entering through the -h side
            // Travelling towards negative values meets the +h side first, so the two crossings
            // trade places and the normal flips.
            if (t0 > t1) {
                std::swap(t0, t1);
                sign = 1.0f;
            }
            if (t0 > t_enter) {
                t_enter = t0;
                normal_local = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
            }
            t_exit = std::min(t_exit, t1);
            if (t_enter > t_exit) missed = true;
        }
        if (missed) continue;
        // An origin inside the box, or exactly on its edge, hits at distance 0. No side was
        // entered then, so the normal simply faces back along the ray.
        float distance = inside ? 0.0f : t_enter;
        // A hit at exactly max_distance counts; between boxes at equal distance the one in the
        // lower slot wins.
        if (distance > max_distance || (best && distance >= best->distance)) continue;
        Vec2 normal = inside ? Vec2{-dir.x, -dir.y}
                             : Vec2{b->cos_a * normal_local.x - b->sin_a * normal_local.y,
                                    b->sin_a * normal_local.x + b->cos_a * normal_local.y};
        best = RaycastHit2D{.box = {b->index, b->generation},
                            .point = origin + dir * distance,
                            .normal = normal,
                            .distance = distance,
                            .user_data = b->user_data};
    }
    return best;
}

}  // namespace afus
