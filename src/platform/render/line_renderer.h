// LineRenderer: a strip through a list of points, drawn as a flat ribbon
// turned towards the camera (the aiming line of a shooter).
//
// Widths and colours blend from the first point to the last. Drawn unlit and
// alpha-blended after solid geometry; the material's colour tints it.
#pragma once

#include <span>
#include <vector>

#include "platform/render/renderer.h"

namespace afus {

class LineRenderer : public Renderer {
    AFUS_COMPONENT(LineRenderer, Renderer)
    static void describe(Describe<LineRenderer>& d);

    // ---- settings
    std::vector<Vec3> positions;          // metres
    bool use_world_space = true;          // "useWorldSpace": false reads positions in the object's space
    bool loop = false;                    // joins the last point back to the first
    float start_width = 0.1f;             // "startWidth", metres
    float end_width = 0.1f;               // "endWidth"
    Color start_color = Color::white();   // "startColor"
    Color end_color = Color::white();     // "endColor"

    // ---- entry points
    int position_count() const { return static_cast<int>(positions.size()); }
    void set_position_count(int count);   // new points start at the origin
    void set_position(int index, Vec3 p); // out of range: logged, ignored
    Vec3 get_position(int index) const;   // out of range: origin
    void set_positions(std::span<const Vec3> points);

    // The points in world space.
    void world_positions(std::vector<Vec3>& out) const;
};

}  // namespace afus
