// Hands the video players' pictures to the renderer, which knows nothing of
// video (RenderSystem::set_picture_source).
#pragma once

namespace afus {

class World;

enum class PictureSync {
    AsDecoded,  // show what the decoder has ready: the window never waits on it
    Exact,      // wait for each player's due picture before drawing: the same frame is the same image every run
};

// Installs the world's picture source: every enabled player with a picture,
// in scene order, fitted into its targetTexture or over the main view.
void install_video_picture_source(World& world, PictureSync sync = PictureSync::AsDecoded);

}  // namespace afus
