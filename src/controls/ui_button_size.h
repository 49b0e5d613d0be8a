// The player's button-size choice ("ButtonSize" in the preferences store):
// the settings screen's slider sets it and shows it on square sample buttons;
// each level's on-screen buttons read it on start, keeping their proportions.
//
// UIButtonSizeManager: sizeSlider, buttonsToResize, baseSizes; start,
//   OnSizeChanged (the slider's listener).
// UIButtonSizeApplier: buttonsToResize, baseSizes; start.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class UIButtonSizeManager : public Component {
    AFUS_COMPONENT(UIButtonSizeManager, Component)
    static void describe(Describe<UIButtonSizeManager>& d);

    // ---- settings
    Ref<Slider> sizeSlider;
    std::vector<Ref<UiRect>> buttonsToResize;  // empty entries skipped

    // ---- state: each rectangle's base, the smaller side of its size at start
    std::vector<std::pair<Ref<UiRect>, float>> baseSizes;

    void start() override;
    void on_destroy() override;

    // The slider's value-changed listener: resize, then store (not flushed).
    void OnSizeChanged(float newSize);

private:
    void apply(float scale);
    Event::ListenerId listener_ = 0;
};

class UIButtonSizeApplier : public Component {
    AFUS_COMPONENT(UIButtonSizeApplier, Component)
    static void describe(Describe<UIButtonSizeApplier>& d);

    struct OriginalSize {
        float width = 0;
        float height = 0;
    };

    std::vector<Ref<UiRect>> buttonsToResize;  // empty entries skipped
    std::vector<std::pair<Ref<UiRect>, OriginalSize>> baseSizes;

    void start() override;
};

}  // namespace afus
