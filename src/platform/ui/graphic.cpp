/*
 * Registers the interface graphics' settings for scenes and filters what reaches the fill amount.
 * Each type's describe ties scene names to its members, and Image exposes its fill through the
 * setter both as a property and as a named method, so the two routes share one clamp.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace afus {

// ---------------------------------------------------------------- UiGraphic
AFUS_DEFINE_COMPONENT(UiGraphic)

void UiGraphic::describe(Describe<UiGraphic>& d) {
    d.field("color", &UiGraphic::color).field("raycastTarget", &UiGraphic::raycast_target);
}

void UiGraphic::awake() { (void)world().system<UiSystem>(); }

// ---------------------------------------------------------------- Image
AFUS_DEFINE_COMPONENT(Image)

void Image::describe(Describe<Image>& d) {
    d.field("texture", &Image::texture)
        .enumeration("fillMethod", &Image::fill_method, {"None", "Horizontal", "Vertical", "Radial360"})
        .field("fillOrigin", &Image::fill_origin)
        .property("fillAmount", &Image::fill_amount, &Image::set_fill_amount)
        .method("SetFillAmount", &Image::set_fill_amount);
}

// The self-comparison fails only for NaN. Otherwise 1.7 is stored as 1 and -0.2 as 0.
void Image::set_fill_amount(float amount) {
    // NaN (a health divided by zero) shows as empty rather than poisoning the renderer.
    fill_amount_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

// ---------------------------------------------------------------- Text
AFUS_DEFINE_COMPONENT(Text)

void Text::describe(Describe<Text>& d) {
    // The alignment names follow the enum's order, three to a row, which align_h and align_v
    // depend on: MiddleRight is 5, giving 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
    d.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::font_size)
        .enumeration("alignment", &Text::alignment,
                     {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                      "LowerLeft", "LowerCenter", "LowerRight"})
        .field("wrap", &Text::wrap)
        .method("SetText", &Text::set_text);
}

}  // namespace afus
