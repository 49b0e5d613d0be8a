// The two components that act when a video reaches its end: VideoScrapt
// moves on to the next scene (a video interlude), lafaaaaaaa swaps what
// shows (the picture ends, the scene behind it and its music take over).
//
// Both subscribe to the end-of-video event of `vid` on start; the player
// fires it once each time playback reaches the end, and also for a clip that
// cannot play, so a video scene never traps the player. The video clock runs
// in real time: an interlude entered paused still ends.
//
// Index: VideoEndListener (shared), VideoScrapt, lafaaaaaaa.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/video/video_player.h"

namespace afus {

// ---------------------------------------------------------------- VideoEndListener
// One subscription to a player's end-of-video event, dropped again when its
// owner goes. The player may be another object's and outlive the owner, so
// the callback reaches the owner only through a handle.
class VideoEndListener {
public:
    template <class T>
    void listen(const Ref<VideoPlayer>& player_ref, T& owner, void (T::*on_end)()) {
        VideoPlayer* player = player_ref.get();
        if (!player) return;
        Ref<T> self(&owner);
        player_ = player_ref;
        id_ = player->loop_point_reached.add_listener([self, on_end](const Value&) {
            if (T* me = self.get()) (me->*on_end)();
        });
    }
    void stop();

private:
    Ref<VideoPlayer> player_;
    Event::ListenerId id_ = 0;
};

// ---------------------------------------------------------------- VideoScrapt
// At the video's end: log "Video Is Over", then load loadLevel.
class VideoScrapt : public Component {
    AFUS_COMPONENT(VideoScrapt, Component)
    static void describe(Describe<VideoScrapt>& d);

    // ---- settings
    Ref<VideoPlayer> vid;   // the video watched; empty: nothing happens
    std::string loadLevel;  // build-list name (or path) loaded at its end

    // ---- phases
    void start() override;
    void on_destroy() override;

private:
    void video_over();
    VideoEndListener end_;
};

// ---------------------------------------------------------------- lafaaaaaaa
// At the video's end: show objectToShow, hide music and music2.
class lafaaaaaaa : public Component {
    AFUS_COMPONENT(lafaaaaaaa, Component)
    static void describe(Describe<lafaaaaaaa>& d);

    // ---- settings (empty references are skipped)
    Ref<VideoPlayer> vid;
    ObjectRef objectToShow;
    ObjectRef music;
    ObjectRef music2;

    // ---- phases
    void start() override;
    void on_destroy() override;

private:
    void video_over();
    VideoEndListener end_;
};

}  // namespace afus
