// InternetChecker: the internet gate of the opening scene. When the intro
// video `vid` reaches its end it reads the device's reachability once: with a
// link it loads `loadLevel`; without one it shows `noInternetPanel`, whose
// retry button tries again (2 s after a success the scene loads, the buttons
// hidden meanwhile so neither can be pressed twice) and whose exit button
// quits 0.5 s later. Reachability is the platform's local flag: no request
// is sent, so a local network without internet counts as connected. Waits
// are scaled seconds; the opening runs at time scale 1.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/video/video_player.h"

namespace afus {

class InternetChecker : public Component {
    AFUS_COMPONENT(InternetChecker, Component)
    static void describe(Describe<InternetChecker>& d);

    // ---- settings (none has a default: the opening scene sets them)
    Ref<VideoPlayer> vid;        // its end starts the test
    std::string loadLevel;       // build-list name loaded once connected
    ObjectRef noInternetPanel;   // hidden on start, shown without a connection
    Ref<Button> retryButton;
    Ref<Button> exitButton;
    AssetRef successClip, failureClip, exitClip;

    // ---- state
    Ref<AudioSource> audioSource;  // this object's, added when missing

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void CheckOver(VideoPlayer* vp);  // the video's end
    void RetryConnection();           // the retry button
    void ExitApp();                   // the exit button

    // ---- queries
    bool IsConnectedToInternet() const;

private:
    void PlaySound(const AssetRef& clip);
    Sequence HandleSuccess();
    Sequence DelayedExit(float delay);
    void check_over_from_binding() { CheckOver(vid.get()); }

    Event::ListenerId video_listener_ = 0;
    Event::ListenerId retry_listener_ = 0;
    Event::ListenerId exit_listener_ = 0;
};

}  // namespace afus
