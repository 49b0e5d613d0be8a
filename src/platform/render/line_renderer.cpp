/*
 * Holds the points of a line and hands them out in world space. Edits go straight into the
 * positions list, which is read afresh by each world_positions call, so no cached copy needs
 * refreshing after a change.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(LineRenderer)

void LineRenderer::describe(Describe<LineRenderer>& d) {
    d.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::use_world_space)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::start_width)
        .field("endWidth", &LineRenderer::end_width)
        .field("startColor", &LineRenderer::start_color)
        .field("endColor", &LineRenderer::end_color);
}

// A negative count empties the list; shrinking drops points from the end and growing keeps those
// already set.
void LineRenderer::set_position_count(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::set_position(int index, Vec3 p) {
    // Must come before the cast below, which would turn -1 into a huge index.
    AFUS_FAIL_SOFT(index >= 0 && index < position_count(), "\"" + object().path() + "\": index " +
                                                               std::to_string(index) + " outside 0.." +
                                                               std::to_string(position_count() - 1) + "; ignored");
    positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::get_position(int index) const {
    if (index < 0 || index >= position_count()) return {};
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::set_positions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

// Replaces whatever out held, so a caller can reuse one vector and keep its capacity.
void LineRenderer::world_positions(std::vector<Vec3>& out) const {
    out.clear();
    if (use_world_space) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const Mat4& m = transform().local_to_world();
    for (const Vec3& p : positions) out.push_back(m.transform_point(p));
}

}  // namespace afus
