/*
 * Switches two objects according to a stored mark, and sets that mark when a video ends. start
 * applies the state left by earlier runs and then subscribes to the video; on_video_end makes the
 * swap and stores the mark. on_destroy cancels the subscription through listener_, where 0 means
 * there is none.
 */
#include "progress/debouuuuu.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(debouuuuu)

void debouuuuu::describe(Describe<debouuuuu>& d) {
    AFUS_FIELD(d, vid);
    AFUS_FIELD(d, objectToShow);
    AFUS_FIELD(d, objectDuringVideo);
    AFUS_FIELD(d, Akarrr);
}

void debouuuuu::start() {
    if (prefs().get_int(progress_keys::video_seen, 0) == 1) {
        if (Object* o = objectDuringVideo.get()) o->set_active(true);
        if (Object* o = objectToShow.get()) world().destroy(*o);
    } else if (Object* o = objectDuringVideo.get()) {
        o->set_active(false);
    }
    // Subscribes even when the mark is already set; on_video_end then finds no objectToShow and
    // skips it.
    VideoPlayer* player = vid.get();
    if (!player) return;
    // The player may outlive us (another object): hold ourselves by handle.
    Ref<debouuuuu> self(this);
    listener_ = player->loop_point_reached.add_listener([self](const Value&) {
        if (debouuuuu* me = self.get()) me->on_video_end();
    });
}

void debouuuuu::on_destroy() {
    if (VideoPlayer* player = vid.get(); player && listener_) player->loop_point_reached.remove_listener(listener_);
    listener_ = 0;
}

void debouuuuu::on_video_end() {
    if (Object* o = objectToShow.get()) o->set_active(false);
    if (Object* o = objectDuringVideo.get()) o->set_active(true);
    if (Animator* anim = Akarrr.get()) anim->play("Akarr");
    prefs().set_int(progress_keys::video_seen, 1);
    progress_keys::flush_progress();
}

}  // namespace afus
