// TaggedAudioController: the "muted sounds" switch. Every audio source on an
// object tagged targetTag is enabled while audioEnabled is set and disabled
// otherwise, each frame after animation, so objects that appear later are
// caught on the next frame. The choice is stored ("TagAudioEnabled", flushed).
//
// A controller without a linked toggle follows the stored value each frame:
// every scene keeps one on an object that is always active, beside the
// settings panel's own (with the toggle), which is hidden most of the time.
//
// TaggedAudioController, in order:
//   settings     targetTag, linkedToggle
//   state        audioEnabled
//   phases       start (from the store; the toggle shows it, then drives it),
//                late_update (ApplyAudioSetting), on_destroy (unsubscribes)
//   entry points SetAudioEnabled(enabled), ApplyAudioSetting(enabled)
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/toggle.h"

namespace afus {

class TaggedAudioController : public Component {
    AFUS_COMPONENT(TaggedAudioController, Component)
    static void describe(Describe<TaggedAudioController>& d);

    // ---- settings
    std::string targetTag = "NoSound";
    Ref<Toggle> linkedToggle;  // may be empty: the stored value decides, read every frame

    // ---- state
    bool audioEnabled = true;

    // ---- phases
    void start() override;
    void late_update() override;
    void on_destroy() override;

    // ---- entry points
    void SetAudioEnabled(bool enabled);
    // Active tagged objects only (inactive ones have nothing playing); objects
    // without an audio source are skipped.
    void ApplyAudioSetting(bool enabled);

private:
    std::vector<Object*> tagged_;  // reused every frame
    Event::ListenerId toggle_listener_ = 0;
};

}  // namespace afus
