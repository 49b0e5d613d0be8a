/*
 * Runs a component's own method when a video ends: start hands vid and a member function to end_,
 * and on_destroy takes the subscription back. VideoEndListener keeps the player and the id
 * together, so both components share the subscription code and differ in what video_over does.
 */
#include "menus/video_end.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

// ---------------------------------------------------------------- VideoEndListener

void VideoEndListener::stop() {
    // Removes nothing when listen found no player or the player is already gone. Clearing both
    // fields leaves a repeated call with nothing to remove.
    if (VideoPlayer* player = player_.get(); player && id_) player->loop_point_reached.remove_listener(id_);
    player_ = {};
    id_ = 0;
}

// ---------------------------------------------------------------- VideoScrapt

AFUS_DEFINE_COMPONENT(VideoScrapt)

void VideoScrapt::describe(Describe<VideoScrapt>& d) {
    AFUS_FIELD(d, vid);
    AFUS_FIELD(d, loadLevel);
}

// end_ stores a single id, so listen is called once here and matched by one stop.
void VideoScrapt::start() { end_.listen(vid, *this, &VideoScrapt::video_over); }

void VideoScrapt::on_destroy() { end_.stop(); }

void VideoScrapt::video_over() {
    log_message("Video Is Over");
    world().system<SceneManager>().request_load(loadLevel);
}

// ---------------------------------------------------------------- lafaaaaaaa

AFUS_DEFINE_COMPONENT(lafaaaaaaa)

void lafaaaaaaa::describe(Describe<lafaaaaaaa>& d) {
    AFUS_FIELD(d, vid);
    AFUS_FIELD(d, objectToShow);
    AFUS_FIELD(d, music);
    AFUS_FIELD(d, music2);
}

void lafaaaaaaa::start() { end_.listen(vid, *this, &lafaaaaaaa::video_over); }

void lafaaaaaaa::on_destroy() { end_.stop(); }

void lafaaaaaaa::video_over() {
    if (Object* o = objectToShow.get()) o->set_active(true);
    if (Object* o = music.get()) o->set_active(false);
    if (Object* o = music2.get()) o->set_active(false);
}

}  // namespace afus
