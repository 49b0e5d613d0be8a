/*
 * Flattens the visible interface into draw items. The screen size is stored in UiSystem first,
 * then for_each_graphic calls back for each graphic and the callback fills the next slot of out.
 * Slots are overwritten in place, so both branches must set every field of the item.
 */
#include "platform/ui/ui_draw.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace afus {

void collect_ui_draw_items(World& world, Vec2 screen_size, std::vector<UiDrawItem>& out) {
    UiSystem& ui = world.system<UiSystem>();
    ui.set_screen_size(screen_size);
    std::size_t n = 0;
    // Reads the size back instead of using the argument: set_screen_size ignores a size with a
    // zero side, and the last usable one then applies.
    ui.for_each_graphic(ui.screen_size(), [&](const UiSystem::GraphicVisit& v) {
        if (v.group.alpha <= 0) return;
        Color color = v.graphic.drawn_color(v.group.alpha);
        if (color.a <= 0) return;  // invisible: nothing for the renderer to do
        UiDrawItem& item = n < out.size() ? out[n] : out.emplace_back();
        ++n;
        ScreenRect r = v.layout.screen_rect();
        item.kind = v.graphic.draw_kind();
        item.min = r.min;
        item.max = r.max;
        item.color = color;
        if (item.kind == UiDrawItem::Kind::Rect) {
            // The cast relies on draw_kind returning Rect only for an Image.
            const auto& image = static_cast<const Image&>(v.graphic);
            item.texture = image.texture.path;
            bool filled = image.fill_method != Image::FillMethod::None;
            item.fill_amount = filled ? image.fill_amount() : 1.0f;
            item.fill_method = static_cast<int>(image.fill_method);
            item.fill_origin = filled ? image.fill_origin : 0;
            // The slot may still hold a text run from an earlier call, so its text fields go back
            // to their defaults.
            item.text.clear();
            item.font.clear();
            item.font_size = 14;
            item.align_h = item.align_v = 0;
            item.wrap = true;
        } else {
            const auto& text = static_cast<const Text&>(v.graphic);
            item.texture.clear();
            item.fill_amount = 1;
            item.fill_method = item.fill_origin = 0;
            item.text = text.text;
            item.font = text.font;
            // Canvas units to pixels, including any scale on the way down
            // (a button that grows while pressed grows its label too).
            item.font_size = text.font_size * std::abs(v.layout.scale.y);
            item.align_h = text.align_h();
            item.align_v = text.align_v();
            item.wrap = text.wrap;
        }
    });
    // Drops slots left from a longer list: with 10 items before and 7 now, the last 3 go.
    out.resize(n);
}

}  // namespace afus
