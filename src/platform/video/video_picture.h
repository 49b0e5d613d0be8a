// The picture a video player shows, as the renderer reads it.
//
// The renderer (or any other consumer) uploads a VideoPicture to a texture
// on the main thread whenever its serial differs from the one it uploaded
// last, then draws it: full screen over the main camera's image (in front of
// the scene, under the interface) when target_texture is empty, else into the
// render texture of that name ("MainView" is the main view). Pictures keep
// their aspect ratio: drawn fitted inside the target, the rest left black.
//
// Index: VideoPicture, VideoOutput, collect_video_outputs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace afus {

class VideoPlayer;
class World;

// ---------------------------------------------------------------- VideoPicture
struct VideoPicture {
    int width = 0;   // pixels; 0 until the first picture is decoded
    int height = 0;
    // width * height * 4 bytes of RGBA, rows from the top, alpha always 255.
    std::vector<std::uint8_t> rgba;
    // Changes each time another picture is shown; 0 while there is none.
    std::uint64_t serial = 0;

    bool empty() const { return serial == 0 || width <= 0 || height <= 0; }
};

// ---------------------------------------------------------------- VideoOutput
struct VideoOutput {
    const VideoPlayer* player = nullptr;
    const VideoPicture* picture = nullptr;  // never empty
    std::string_view target_texture;        // empty: full screen on the main camera
};

// Every enabled player on an active object that has a picture to show, in
// scene order, into `out` (cleared first; it keeps its capacity, so a caller
// reusing one vector allocates nothing per frame). Main thread only; the
// pointers are valid until the next frame phase.
void collect_video_outputs(World& world, std::vector<VideoOutput>& out);

}  // namespace afus
