#include "app/video_glue.h"

#include <vector>

#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/video/video_picture.h"
#include "platform/video/video_player.h"

namespace afus {

void install_video_picture_source(World& world, PictureSync sync) {
    // Both lists live in the source and keep their capacity, so a steady
    // frame allocates nothing.
    struct Lists {
        std::vector<Component*> players;
        std::vector<VideoOutput> outputs;
    };
    world.system<RenderSystem>().set_picture_source(
        [sync, lists = Lists{}](World& w, std::vector<PictureDrawItem>& out) mutable {
            if (sync == PictureSync::Exact) {
                // The source runs in the render phase, after every update, so
                // this is the picture of the player's time in this frame.
                lists.players.clear();
                w.find_all_of_type(VideoPlayer::static_type(), lists.players);
                for (Component* c : lists.players) {
                    auto* player = static_cast<VideoPlayer*>(c);
                    if (player->is_active_and_enabled() && (player->is_playing() || player->is_paused()))
                        (void)player->sync_picture();
                }
            }
            collect_video_outputs(w, lists.outputs);
            for (const VideoOutput& o : lists.outputs) {
                const Handle h = o.player->handle();
                out.push_back({(std::uint64_t{h.index} << 32) | h.generation, o.picture->serial, o.picture->width,
                               o.picture->height, o.picture->rgba.data(), o.target_texture});
            }
        });
}

}  // namespace afus
