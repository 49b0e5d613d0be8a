#include "platform/video/video.h"

#include <atomic>

#include "platform/core/world.h"
#include "platform/video/video_picture.h"
#include "platform/video/video_player.h"

namespace afus {

namespace {
std::atomic<bool> g_decoding{false};
}  // namespace

void register_video_components() { register_component<VideoPlayer>(); }

void set_video_decoding(bool on) { g_decoding = on; }
bool video_decoding() { return g_decoding; }

void collect_video_outputs(World& world, std::vector<VideoOutput>& out) {
    out.clear();
    // Main thread only, like the world itself; kept between calls so that a
    // frame allocates nothing.
    static std::vector<Component*> players;
    players.clear();
    world.find_all_of_type(VideoPlayer::static_type(), players);
    for (Component* c : players) {
        const auto* player = static_cast<const VideoPlayer*>(c);
        if (!player->is_active_and_enabled() || player->picture().empty()) continue;
        out.push_back({player, &player->picture(), player->target_texture});
    }
}

}  // namespace afus
