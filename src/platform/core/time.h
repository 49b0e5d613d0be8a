// The world's clocks: scaled and real frame time, the physics step and the
// frame and step counters that timed sequences and delayed calls wait on.
#pragma once

#include <cstdint>

namespace afus {

struct Time {
    float delta_time = 0;           // scaled seconds; equals fixed_delta_time inside a physics step
    float unscaled_delta_time = 0;  // real frame time in seconds, clamped
    float time_scale = 1;           // 0 pauses physics steps, scaled waits and scaled motion
    float fixed_delta_time = 0.02f; // physics step in seconds, settable at run time
    float max_delta_time = 1.0f / 3.0f;
    double time = 0;                // scaled game time since start
    double unscaled_time = 0;       // real time since start
    double fixed_time = 0;          // scaled time of the last physics step
    std::uint64_t frame_count = 0;
    std::uint64_t physics_step_count = 0;
    bool in_physics_step = false;
    // Kept for the window front end's frame pacing.
    int target_frame_rate = -1;     // -1: as fast as vertical sync allows
    int vsync_count = 1;
};

}  // namespace afus
