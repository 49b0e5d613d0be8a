// Compiled into every program that links the video module (an interface
// source of afus_video), so that scene files know "VideoPlayer" before the
// app's registry names the module. Registration is idempotent.
#include "platform/video/video.h"

namespace {
const bool registered = (afus::register_video_components(), true);
}  // namespace
