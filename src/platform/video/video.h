// The video module: what the app and the game may use.
//
//   video_player.h    the VideoPlayer component (clip, clock, end-of-video event)
//   video_picture.h   VideoPicture and collect_video_outputs, for the renderer
//   this header       registration and the decoding switch
//
// Pictures and sound are decoded only while decoding is on: the window front
// end turns it on; headless runs (tests, scenarios) leave it off and the
// players then run on their clocks alone, so the end-of-video event fires on
// the same frame either way.
//
// Include policy: game code includes video.h or the component's own header;
// video_decoder_local.h is private to the module (FFmpeg stays behind it).
#pragma once

namespace afus {

// Makes "VideoPlayer" known to scene files. Idempotent.
void register_video_components();

// Process-wide; takes effect at the next play of a clip that is not yet open.
// Off by default.
void set_video_decoding(bool on);
bool video_decoding();

}  // namespace afus
