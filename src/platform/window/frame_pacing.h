// Frame pacing: how the window front end keeps to the game's frame rate.
//
// The game asks, as on mainstream engines, for a vertical-sync count and a
// target frame rate (Time::vsync_count, Time::target_frame_rate):
//   vsync_count > 0   present every vsync_count-th display refresh; the
//                     target frame rate is ignored
//   vsync_count 0     present at once, and if target_frame_rate > 0 wait out
//                     the rest of each 1/target_frame_rate second
// A target of -1 (or 0) with vertical sync off runs as fast as it can.
#pragma once

namespace afus {

struct FramePacing {
    int swap_interval = 1;          // for the GL context
    double min_frame_seconds = 0;   // 0: no waiting
    bool operator==(const FramePacing&) const = default;
};

FramePacing frame_pacing(int target_frame_rate, int vsync_count);

}  // namespace afus
