// Trigger and contact pairs: read from Bullet's contact manifolds after each
// step and compared with the pairs of the step before.
#include <algorithm>

#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// Solid shapes closer than this count as touching (Bullet keeps points up to
// a couple of centimetres apart in its manifolds).
constexpr float kContactSlop = 0.005f;

// The key is the same for either argument order because the smaller index goes in the high half:
// indexes 7 and 3 both ways give 0x0000000300000007. It holds indexes only, not ids, so a shape
// that took over another's index would match that shape's old pairs if they were still tracked.
std::uint64_t pair_key(const ShapeRec& a, const ShapeRec& b) {
    std::uint64_t lo = std::min(a.index, b.index), hi = std::max(a.index, b.index);
    return lo << 32 | hi;
}

// Takes the velocity stored on the body, since after a step Bullet's own velocity already includes
// the collision response. Shapes without a rigid body count as still.
btVector3 prestep_velocity(const ShapeRec& s) {
    return s.body && s.body->rigid ? s.body->prestep_velocity : btVector3(0, 0, 0);
}

// Side a is the shape with the lower index, whichever body Bullet lists first, so a pair keeps its
// sides from step to step. The point fields are left for scan_manifolds to fill.
TrackedPair make_pair_record(const ShapeRec& x, const ShapeRec& y) {
    const ShapeRec& a = x.index < y.index ? x : y;
    const ShapeRec& b = x.index < y.index ? y : x;
    TrackedPair p;
    p.key = pair_key(a, b);
    p.a = a.id();
    p.b = b.id();
    p.body_a = a.body ? a.body->id() : BodyId{};
    p.body_b = b.body ? b.body->id() : BodyId{};
    p.a_user = a.user_data;
    p.b_user = b.user_data;
    p.a_trigger = a.trigger;
    p.b_trigger = b.trigger;
    p.relative_velocity = prestep_velocity(a) - prestep_velocity(b);
    return p;
}

TriggerEvent trigger_event(TriggerPhase phase, const TrackedPair& p) {
    return TriggerEvent{.phase = phase,
                        .a = p.a,
                        .b = p.b,
                        .a_user_data = p.a_user,
                        .b_user_data = p.b_user,
                        .a_is_trigger = p.a_trigger,
                        .b_is_trigger = p.b_trigger};
}

// An End event is built from an older record whose points are no longer in contact_points, so its
// count is forced to 0 and a point lookup gives an empty span.
ContactEvent contact_event(ContactPhase phase, const TrackedPair& p) {
    return ContactEvent{.phase = phase,
                        .a = p.a,
                        .b = p.b,
                        .body_a = p.body_a,
                        .body_b = p.body_b,
                        .a_user_data = p.a_user,
                        .b_user_data = p.b_user,
                        .relative_velocity = from_bt(p.relative_velocity),
                        .first_point = p.first_point,
                        .point_count = phase == ContactPhase::End ? 0u : p.point_count};
}

bool by_key(const TrackedPair& l, const TrackedPair& r) { return l.key < r.key; }

}  // namespace

// Closes the pairs of one shape outside the scan. The events wait in the pending lists until
// publish_events, and they copy ids and user data, so they don't need the shape later.
void PhysicsWorldImpl::end_pairs_of(const ShapeRec& s) {
    ShapeId id = s.id();
    auto involves = [id](const TrackedPair& p) { return p.a == id || p.b == id; };
    for (const TrackedPair& p : trigger_pairs)
        if (involves(p)) pending_trigger_events.push_back(trigger_event(TriggerPhase::Leave, p));
    for (const TrackedPair& p : contact_pairs)
        if (involves(p)) pending_contact_events.push_back(contact_event(ContactPhase::End, p));
    // Without the erase, the next scan would report the same pairs as ended a second time.
    // remove_if keeps the remaining records in key order, which the comparison in scan_manifolds
    // relies on.
    trigger_pairs.erase(std::remove_if(trigger_pairs.begin(), trigger_pairs.end(), involves), trigger_pairs.end());
    contact_pairs.erase(std::remove_if(contact_pairs.begin(), contact_pairs.end(), involves), contact_pairs.end());
}

// Has to run before scan_manifolds, which appends to these lists without clearing them. The queued
// Leave and End events thus come ahead of those the scan finds. Spans handed out earlier must not
// be used after this.
void PhysicsWorldImpl::publish_events() {
    trigger_events.swap(pending_trigger_events);
    pending_trigger_events.clear();
    contact_events.swap(pending_contact_events);
    pending_contact_events.clear();
    contact_points.clear();
}

void PhysicsWorldImpl::scan_manifolds() {
    scan_triggers.clear();
    scan_contacts.clear();
    scan_points.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet can keep a manifold for two objects that are near each other but have no contact
        // points.
        if (count == 0) continue;
        const Proxy* p0 = proxy_of(m->getBody0());
        const Proxy* p1 = proxy_of(m->getBody1());
        if (!p0 || !p1) continue;
        const bool trigger_pair = p0->trigger || p1->trigger;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Only a compound's indices name a child; a mesh's name a triangle.
            ShapeRec* s0 = p0->kind == ProxyKind::Compound ? resolve(m->getBody0(), pt.m_index0) : p0->shape;
            ShapeRec* s1 = p1->kind == ProxyKind::Compound ? resolve(m->getBody1(), pt.m_index1) : p1->shape;
            if (!s0 || !s1) continue;
            if (trigger_pair) {
                // Triggers need real overlap, while solid contacts allow a small gap: at a
                // distance of 0.003 a solid pair counts as touching and a trigger pair does not.
                if (pt.getDistance() < 0.0f) scan_triggers.push_back(make_pair_record(*s0, *s1));
                continue;
            }
            if (pt.getDistance() >= kContactSlop) continue;
            TrackedPair rec = make_pair_record(*s0, *s1);
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            bool flip = rec.a != s0->id();
            // If body 0's shape has index 9 and body 1's has index 4, a is the shape on body 1, so
            // Bullet's normal runs from a to b and must be negated.
            btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            // For now this is an index into scan_points, so each record still finds its point
            // after sorting. The merge below replaces it with an index into contact_points.
            rec.first_point = static_cast<std::uint32_t>(scan_points.size());
            scan_points.push_back(ContactPoint{.point = from_bt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f),
                                               .normal = from_bt(n),
                                               .separation = pt.getDistance()});
            scan_contacts.push_back(rec);
        }
    }

    // Trigger pairs: one record per pair, in key order.
    std::stable_sort(scan_triggers.begin(), scan_triggers.end(), by_key);
    scan_triggers.erase(std::unique(scan_triggers.begin(), scan_triggers.end(),
                                    [](const TrackedPair& l, const TrackedPair& r) { return l.key == r.key; }),
                        scan_triggers.end());

    // Contact pairs: gather each pair's points together.
    std::stable_sort(scan_contacts.begin(), scan_contacts.end(), by_key);
    // Merges in place. With sorted keys A, A, B holding points 0, 2, 1, contact_points receives
    // them in that order, A gets first 0 and count 2, B gets first 2 and count 1, and out ends at
    // 2. Since out never passes i, no unread record is overwritten.
    std::size_t out = 0;
    for (std::size_t i = 0; i < scan_contacts.size();) {
        std::size_t end = i;
        TrackedPair merged = scan_contacts[i];
        merged.first_point = static_cast<std::uint32_t>(contact_points.size());
        while (end < scan_contacts.size() && scan_contacts[end].key == merged.key) {
            contact_points.push_back(scan_points[scan_contacts[end].first_point]);
            ++end;
        }
        merged.point_count = static_cast<std::uint32_t>(end - i);
        scan_contacts[out++] = merged;
        i = end;
    }
    scan_contacts.resize(out);

    // Compare with the last step: both lists are sorted by key.
    auto diff = [](const std::vector<TrackedPair>& before, const std::vector<TrackedPair>& now, auto&& emit) {
        // Walks both lists like a merge, which needs sorted, unique keys. Keys {3, 5} before and
        // {5, 8} now emit 0 for 3, 2 for 5 and 1 for 8. A continuing pair passes its new record,
        // so its points and velocity are current.
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
                emit(0, before[i++]);
            } else if (i == before.size() || now[j].key < before[i].key) {
                emit(1, now[j++]);
            } else {
                emit(2, now[j]);
                ++i;
                ++j;
            }
        }
    };
    diff(trigger_pairs, scan_triggers, [this](int what, const TrackedPair& p) {
        // The order must match the codes diff emits: 0 gone, 1 new, 2 still there.
        static constexpr TriggerPhase phases[] = {TriggerPhase::Leave, TriggerPhase::Enter, TriggerPhase::Stay};
        trigger_events.push_back(trigger_event(phases[what], p));
    });
    diff(contact_pairs, scan_contacts, [this](int what, const TrackedPair& p) {
        static constexpr ContactPhase phases[] = {ContactPhase::End, ContactPhase::Begin, ContactPhase::Stay};
        contact_events.push_back(contact_event(phases[what], p));
    });
    // This step's pairs become the baseline for the next comparison, so the swap must follow both
    // diffs. The old records stay in the scan lists until the next scan clears them.
    trigger_pairs.swap(scan_triggers);
    contact_pairs.swap(scan_contacts);
}

std::span<const TriggerEvent> PhysicsWorld::trigger_events() const { return impl_->trigger_events; }
std::span<const ContactEvent> PhysicsWorld::contact_events() const { return impl_->contact_events; }
std::span<const ContactPoint> PhysicsWorld::contact_points() const { return impl_->contact_points; }

std::span<const ContactPoint> PhysicsWorld::contact_points(const ContactEvent& event) const {
    const std::vector<ContactPoint>& points = impl_->contact_points;
    // The first test keeps the subtraction from wrapping, and subtracting avoids an overflow in
    // first_point + point_count. With 10 points, first 8 and count 3 is refused because only 2
    // remain. Only the range is checked, so the event must belong to the current contact_events().
    if (event.first_point >= points.size() || event.point_count > points.size() - event.first_point) return {};
    return std::span<const ContactPoint>(points).subspan(event.first_point, event.point_count);
}

std::span<const TriggerEvent> PhysicsWorld::pending_trigger_events() const { return impl_->pending_trigger_events; }
std::span<const ContactEvent> PhysicsWorld::pending_contact_events() const { return impl_->pending_contact_events; }

// A match on either side drops the event, so a value of 0 also removes events where just one shape
// carries 0. Published events and the tracked pairs are left as they are.
void PhysicsWorld::drop_pending_events_with_user_data(std::uint64_t user_data) {
    std::erase_if(impl_->pending_trigger_events, [user_data](const TriggerEvent& e) {
        return e.a_user_data == user_data || e.b_user_data == user_data;
    });
    std::erase_if(impl_->pending_contact_events, [user_data](const ContactEvent& e) {
        return e.a_user_data == user_data || e.b_user_data == user_data;
    });
}

}  // namespace afus
