#include "platform/window/frame_pacing.h"

#include <algorithm>

namespace afus {

FramePacing frame_pacing(int target_frame_rate, int vsync_count) {
    FramePacing p;
    if (vsync_count > 0) {
        // Displays refresh at 60 Hz or more; every fourth refresh is the
        // slowest pacing mainstream engines offer.
        p.swap_interval = std::min(vsync_count, 4);
        return p;
    }
    p.swap_interval = 0;
    if (target_frame_rate > 0) p.min_frame_seconds = 1.0 / std::min(target_frame_rate, 1000);
    return p;
}

}  // namespace afus
