// debouuuuu: a one-time video. Until it has played to its end once, in any
// run, `objectToShow` is shown and `objectDuringVideo` hidden; at its end the
// two swap, `Akarrr` plays "Akarr" and the mark "ObjectHidden" is stored and
// flushed. Later starts show `objectDuringVideo` and destroy `objectToShow`.
//
// debouuuuu, in order:
//   settings  vid, objectToShow, objectDuringVideo, Akarrr
//   phases    start (subscribes to the video's end), on_destroy (unsubscribes)
//   events    the video's end (each time it ends: a looping video swaps
//             and stores again, which changes nothing)
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/video/video_player.h"

namespace afus {

class debouuuuu : public Component {
    AFUS_COMPONENT(debouuuuu, Component)
    static void describe(Describe<debouuuuu>& d);

    // ---- settings
    Ref<VideoPlayer> vid;
    ObjectRef objectToShow;       // shown until the video has been seen
    ObjectRef objectDuringVideo;  // shown once it has been seen
    Ref<Animator> Akarrr;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- events
    void on_video_end();

private:
    Event::ListenerId listener_ = 0;
};

}  // namespace afus
