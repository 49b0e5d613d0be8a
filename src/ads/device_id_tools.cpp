/*
 * Holds two components that put text on the screen. One writes a fixed notice into a linked Text;
 * the other hashes the device identifier and builds its own canvas, label and backdrop to show the
 * result.
 */
#include "ads/device_id_tools.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/device/device_identifier.h"
#include "platform/device/md5.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"

namespace afus {

// ---------------------------------------------------------------- GetAdID
AFUS_DEFINE_COMPONENT(GetAdID)

void GetAdID::describe(Describe<GetAdID>& d) { AFUS_FIELD(d, adIdText); }

void GetAdID::start() { start_sequence(write_notice()); }

Sequence GetAdID::write_notice() {
    if (Text* t = adIdText.get()) t->text = kNotice;
    // This co_await makes the function a coroutine, which returning a Sequence without a return
    // statement depends on. The text is already set before it.
    co_await next_frame();
}

// ---------------------------------------------------------------- ShowDeviceIDFull
AFUS_DEFINE_COMPONENT(ShowDeviceIDFull)

void ShowDeviceIDFull::describe(Describe<ShowDeviceIDFull>&) {}

std::string ShowDeviceIDFull::hashed_identifier(const std::string& identifier) {
    // MD5 of empty input is still a normal-looking hash, so an empty identifier stays empty, and
    // message_for takes that as the sign to show kNoIdentifier.
    if (identifier.empty()) return {};
    return md5_hex_upper(identifier);  // std::string holds the UTF-8 bytes as they are
}

std::string ShowDeviceIDFull::message_for(const std::string& identifier) {
    std::string hashed = hashed_identifier(identifier);
    return hashed.empty() ? kNoIdentifier : hashed;
}

namespace {

// Anchors and pivot at the middle keep the rectangle centred in its parent, whatever size the
// parent has.
UiRect& centred_rect(Object& o, Vec2 size) {
    auto& r = o.add_component<UiRect>();
    r.anchor_min = r.anchor_max = r.pivot = {0.5f, 0.5f};
    r.anchored_position = {0, 0};
    r.size = size;
    return r;
}

}  // namespace

void ShowDeviceIDFull::start() {
    const std::string message = message_for(device_unique_identifier());
    World& w = world();

    // The canvas is created under this component's object, and the text and background under the
    // canvas.
    Object& canvas = w.create_object("Canvas", &object());
    canvas.add_component<Canvas>().raycast = true;
    canvas.add_component<CanvasScaler>().ui_scale_mode = CanvasScaler::ScaleMode::ScaleWithScreenSize;

    Object& text_object = w.create_object("DeviceIDText", &canvas);
    centred_rect(text_object, {700, 300});
    auto& text = text_object.add_component<Text>();
    text.text = std::string(kHeading) + message;
    text.font = "Arial.ttf";
    text.font_size = 24;
    text.alignment = Text::Alignment::MiddleCenter;
    text.color = Color(0, 0, 0, 1);

    Object& background = w.create_object("Background", &canvas);
    // 50 units more than the text each way, which leaves a margin of 25 on every side.
    centred_rect(background, {750, 350});
    background.add_component<Image>().color = Color(1, 1, 1, 0.8f);
    background.set_sibling_index(0);  // drawn first, behind the text
}

}  // namespace afus
