// Blend trees: the weights of a state's motions for its parameters, one
// function per blend type, and what the animator derives from them (cycle
// length, playback rate, pose).
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_local.h"

namespace afus {

void blend_weights_1d(std::span<const Motion> motions, float x, float* w) {
    // Linear between the two neighbouring thresholds; the ends hold.
    const std::size_t n = motions.size();
    if (x <= motions.front().position.x) {
        w[0] = 1;
        return;
    }
    if (x >= motions.back().position.x) {
        w[n - 1] = 1;
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float a = motions[i].position.x, b = motions[i + 1].position.x;
        if (x >= a && x < b) {
            float u = (x - a) / (b - a);
            w[i] = 1 - u;
            w[i + 1] = u;
            return;
        }
    }
    w[n - 1] = 1;
}

void blend_weights_grid(const StateDef& s, float x, float y, float* w) {
    // Bilinear: linear along each axis between the neighbouring grid lines.
    auto bracket = [](const std::vector<float>& axis, float v, std::size_t& lo, float& u) {
        lo = 0;
        u = 0;
        if (axis.size() == 1 || v <= axis.front()) return;
        if (v >= axis.back()) {
            lo = axis.size() - 1;
            return;
        }
        while (lo + 2 < axis.size() && v >= axis[lo + 1]) ++lo;
        u = (v - axis[lo]) / (axis[lo + 1] - axis[lo]);
    };
    std::size_t ix, iy;
    float ux, uy;
    bracket(s.grid_x, x, ix, ux);
    bracket(s.grid_y, y, iy, uy);
    const std::size_t ny = s.grid_y.size();
    auto add = [&](std::size_t gx, std::size_t gy, float weight) {
        if (weight > 0) w[s.grid_motion[gx * ny + gy]] += weight;
    };
    add(ix, iy, (1 - ux) * (1 - uy));
    if (ux > 0) add(ix + 1, iy, ux * (1 - uy));
    if (uy > 0) add(ix, iy + 1, (1 - ux) * uy);
    if (ux > 0 && uy > 0) add(ix + 1, iy + 1, ux * uy);
}

void blend_weights_2d(std::span<const Motion> motions, Vec2 p, float* w) {
    // Gradient-band interpolation over freely placed points. Each point's
    // influence falls linearly to 0 on the way to every other point; the
    // influences are then normalised.
    const std::size_t n = motions.size();
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 pi = motions[i].position;
        float h = 1;
        for (std::size_t j = 0; j < n && h > 0; ++j) {
            if (j == i) continue;
            Vec2 pij = motions[j].position - pi;
            Vec2 pip = p - pi;
            float d = (pip.x * pij.x + pip.y * pij.y) / pij.length_squared();
            h = std::min(h, 1 - d);
        }
        w[i] = std::max(h, 0.0f);
        sum += w[i];
    }
    if (sum > 0) {
        for (std::size_t i = 0; i < n; ++i) w[i] /= sum;
        return;
    }
    // Outside every band: the nearest point alone.
    std::size_t nearest = 0;
    float best = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        float d = (motions[i].position - p).length_squared();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    w[nearest] = 1;
}

void blend_weights(const StateDef& s, float x, float y, float* w) {
    const std::size_t n = s.motions.size();
    if (s.blend == BlendType::None || n == 1) {
        w[0] = 1;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) w[i] = 0;
    switch (s.blend) {
        case BlendType::OneD: blend_weights_1d(s.motions, x, w); return;
        case BlendType::Grid: blend_weights_grid(s, x, y, w); return;
        case BlendType::TwoD: blend_weights_2d(s.motions, {x, y}, w); return;
        case BlendType::None: return;
    }
}

// ---------------------------------------------------------------- the animator's use of them

void Animator::compute_weights(const StateDef& s, float* w) const {
    const float x = s.blend_parameters[0] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[0])].f : 0.0f;
    const float y = s.blend_parameters[1] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[1])].f : 0.0f;
    blend_weights(s, x, y, w);
}

const std::vector<float>& Animator::weights_for(const StateDef& s, Weights& cache) {
    float k0 = s.blend_parameters[0] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[0])].f : 0.0f;
    float k1 = s.blend_parameters[1] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[1])].f : 0.0f;
    if (cache.state == &s && cache.key[0] == k0 && cache.key[1] == k1) return cache.w;
    if (cache.w.size() < s.motions.size()) cache.w.resize(s.motions.size());
    compute_weights(s, cache.w.data());
    cache.state = &s;
    cache.key[0] = k0;
    cache.key[1] = k1;
    return cache.w;
}

float Animator::blended_length(const StateDef& s, std::span<const float> w) const {
    float len = 0;
    for (std::size_t i = 0; i < s.motions.size(); ++i) len += w[i] * s.motions[i].length;
    return std::max(len, 1e-4f);
}

double Animator::rate_of(const StateDef& s, const std::vector<float>& w) const {
    float factor = s.speed;
    if (s.speed_parameter >= 0) factor *= params_[static_cast<std::size_t>(s.speed_parameter)].f;
    if (!(factor > 0)) return 0;  // negative speeds hold the pose instead of running backwards
    return static_cast<double>(factor) / blended_length(s, w);
}

namespace {

PoseHints weighted_pose(const StateDef& s, const float* w) {
    PoseHints p;
    for (std::size_t i = 0; i < s.motions.size(); ++i)
        if (w[i] > 0) p.add_scaled(s.motions[i].pose, w[i]);
    return p;
}

}  // namespace

PoseHints Animator::state_pose(const StateDef& s, const Weights& cache) const {
    if (s.motions.size() == 1) return s.motions[0].pose;
    if (cache.state == &s) return weighted_pose(s, cache.w.data());
    // Not evaluated since it was forced (or the game is paused): weigh it now,
    // on the stack when it fits, since a PoseRig asks every frame.
    constexpr std::size_t kOnStack = 32;
    if (s.motions.size() <= kOnStack) {
        float w[kOnStack];
        compute_weights(s, w);
        return weighted_pose(s, w);
    }
    std::vector<float> w(s.motions.size());
    compute_weights(s, w.data());
    return weighted_pose(s, w.data());
}

}  // namespace afus
