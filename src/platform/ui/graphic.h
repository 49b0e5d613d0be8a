// What an interface element shows: UiGraphic is the shared part (colour,
// whether the pointer can hit it, and the tint a widget lays over it); Image
// draws a rectangle, Text a string.
//
// Drawn colour = color x tint x (alpha of the canvas groups above). The tint
// belongs to whichever widget uses this graphic as its target (a button's
// colour block, a toggle's check mark) and is not a scene setting.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_draw.h"

namespace afus {

// ---------------------------------------------------------------- UiGraphic
class UiGraphic : public Component {
    AFUS_COMPONENT(UiGraphic, Component)
    static void describe(Describe<UiGraphic>& d);

    // ---- settings
    Color color = Color::white();
    bool raycast_target = true;  // the pointer hits this element (even at alpha 0)

    // ---- state (set by widgets, not saved)
    Color tint = Color::white();

    virtual UiDrawItem::Kind draw_kind() const = 0;
    Color drawn_color(float group_alpha) const {
        Color c = color * tint;
        c.a *= group_alpha;
        return c;
    }

    // ---- phases
    void awake() override;  // makes sure the interface system exists
};

// ---------------------------------------------------------------- Image
// A flat colour or a texture. Filled images (fill_method other than None)
// show only fillAmount of themselves: a health bar.
class Image : public UiGraphic {
    AFUS_COMPONENT(Image, UiGraphic)
    static void describe(Describe<Image>& d);

    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    // ---- settings
    AssetRef texture;                      // empty: flat colour
    FillMethod fill_method = FillMethod::None;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial360: 0 bottom, 1 right, 2 top, 3 left, filling clockwise.
    int fill_origin = 0;

    // 0..1; values outside are clamped when set. Also the named method
    // "SetFillAmount", so a slider's value can drive a bar from a scene.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    UiDrawItem::Kind draw_kind() const override { return UiDrawItem::Kind::Rect; }

private:
    float fill_amount_ = 1.0f;
};

// ---------------------------------------------------------------- Text
// The string is kept exactly as given (any script, any direction); shaping,
// right-to-left layout and font fallback are the renderer's. The default font
// "Arial.ttf" is the platform's built-in font, which the text module maps to
// an installed font covering Arabic and Latin.
class Text : public UiGraphic {
    AFUS_COMPONENT(Text, UiGraphic)
    static void describe(Describe<Text>& d);

    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    // ---- settings
    std::string text;
    std::string font = "Arial.ttf";  // a built-in name or "asset:fonts/NAME.ttf"
    float font_size = 14;            // canvas units
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;                // wrap at the rectangle's width

    // Also the named method "SetText" for scene bindings.
    void set_text(const std::string& value) { text = value; }

    int align_h() const { return static_cast<int>(alignment) % 3; }  // 0 left 1 centre 2 right
    int align_v() const { return static_cast<int>(alignment) / 3; }  // 0 top 1 middle 2 bottom

    UiDrawItem::Kind draw_kind() const override { return UiDrawItem::Kind::Text; }
};

}  // namespace afus
