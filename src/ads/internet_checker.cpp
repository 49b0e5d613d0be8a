/*
 * Joins the end of a video and two buttons to a reachability test that chooses between loading a
 * scene and showing a panel. start() subscribes the listeners and secures an audio source, and
 * on_destroy() takes the subscriptions back. CheckOver() and RetryConnection() each read
 * reachability anew, so an earlier answer is never reused. Success and exit run as sequences,
 * which leaves their sounds time to be heard before the scene load or the quit is requested.
 */
#include "ads/internet_checker.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/device/reachability.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/video/video_player.h"

namespace afus {

AFUS_DEFINE_COMPONENT(InternetChecker)

void InternetChecker::describe(Describe<InternetChecker>& d) {
    AFUS_FIELD(d, vid);
    AFUS_FIELD(d, loadLevel);
    AFUS_FIELD(d, noInternetPanel);
    AFUS_FIELD(d, retryButton);
    AFUS_FIELD(d, exitButton);
    AFUS_FIELD(d, successClip);
    AFUS_FIELD(d, failureClip);
    AFUS_FIELD(d, exitClip);
    // Also bindable, for a scene that ends the video by other means.
    d.method("CheckOver", &InternetChecker::check_over_from_binding)
        .method("RetryConnection", &InternetChecker::RetryConnection)
        .method("ExitApp", &InternetChecker::ExitApp);
}

void InternetChecker::start() {
    // Without a video nothing is subscribed, and the test then starts only through the bound
    // CheckOver method.
    if (VideoPlayer* v = vid.get())
        video_listener_ = v->loop_point_reached.add_listener([this](const Value&) { CheckOver(vid.get()); });
    if (Button* b = retryButton.get()) retry_listener_ = b->on_click.add_listener([this](const Value&) { RetryConnection(); });
    if (Button* b = exitButton.get()) exit_listener_ = b->on_click.add_listener([this](const Value&) { ExitApp(); });
    if (Object* panel = noInternetPanel.get()) panel->set_active(false);
    // A source already on the object is reused with its settings untouched; only one added here
    // has play_on_start turned off.
    AudioSource* source = object().get_component<AudioSource>();
    if (!source) {
        source = &object().add_component<AudioSource>();
        source->play_on_start = false;
    }
    audioSource = source;
}

// An id of 0 means that start() never subscribed, so there is nothing to remove.
void InternetChecker::on_destroy() {
    // The video and the buttons may outlive this component; their listeners must not.
    if (VideoPlayer* v = vid.get(); v && video_listener_) v->loop_point_reached.remove_listener(video_listener_);
    if (Button* b = retryButton.get(); b && retry_listener_) b->on_click.remove_listener(retry_listener_);
    if (Button* b = exitButton.get(); b && exit_listener_) b->on_click.remove_listener(exit_listener_);
}

bool InternetChecker::IsConnectedToInternet() const { return is_reachable(network_reachability()); }

// The argument is ignored, so a scene binding can call this with no video. Offline and without a
// panel, nothing happens.
void InternetChecker::CheckOver(VideoPlayer* /*vp*/) {
    if (IsConnectedToInternet()) {
        world().system<SceneManager>().request_load(loadLevel);
    } else if (Object* panel = noInternetPanel.get()) {
        panel->set_active(true);
    }
}

void InternetChecker::RetryConnection() {
    if (IsConnectedToInternet()) {
        start_sequence(HandleSuccess());
    } else {
        PlaySound(failureClip);
        log_message("Still no internet connection.");
    }
}

// The buttons go before the wait, so no second press can start another load during it. The
// connection is not tested again afterwards.
Sequence InternetChecker::HandleSuccess() {
    PlaySound(successClip);
    if (Button* b = retryButton.get()) b->object().set_active(false);
    if (Button* b = exitButton.get()) b->object().set_active(false);
    co_await wait_seconds(2.0f);
    world().system<SceneManager>().request_load(loadLevel);
}

void InternetChecker::ExitApp() {
    PlaySound(exitClip);
    start_sequence(DelayedExit(0.5f));
}

Sequence InternetChecker::DelayedExit(float delay) {
    co_await wait_seconds(delay);
    world().request_quit();
    log_message("Exiting application...");
}

// Silent when the clip is unset or the source is gone, so a scene may leave out any sound.
void InternetChecker::PlaySound(const AssetRef& clip) {
    AudioSource* source = audioSource.get();
    if (source && !clip.empty()) source->play_one_shot(clip);
}

}  // namespace afus
