/*
 * Builds the small interface that the controls tests press and records what reaches it. The
 * constructor registers components before creating any, then steps one frame so that tests start
 * from a running scene. Buttons report along two paths: `clicks` counts on_click calls, while the
 * journal lists pointer events stamped with their frame.
 */
#include "controls_fixture.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(TapRecorder)

void TapRecorder::note(const char* what) {
    // A recorder without a journal ignores its events.
    if (journal) journal->push_back(at_frame(what, world().time().frame_count));
}

std::string at_frame(const char* what, std::uint64_t frame) { return std::string(what) + "@" + std::to_string(frame); }

ControlsScene::ControlsScene() {
    register_ui_components();
    register_input_components();
    register_controls_components();
    input.set_screen_size(kScreen);
    canvas = &world.create_object("Canvas");
    canvas->add_component<Canvas>();
    world.create_object("EventSystem").add_component<EventSystem>();
    frame();
}

Object& ControlsScene::element(const char* name, Vec2 offset, Vec2 size) {
    Object& o = world.create_object(name, canvas);
    auto& r = o.add_component<UiRect>();
    r.anchored_position = offset;
    r.size = size;
    o.add_component<Image>();
    return o;
}

Object& ControlsScene::button(const char* name, Vec2 offset) {
    Object& o = element(name, offset, {80, 80});
    // This also counts an on_click invoked directly, which leaves no journal entry.
    o.add_component<Button>().on_click.add_listener([this](const Value&) { ++clicks; });
    o.add_component<TapRecorder>().journal = &journal;
    return o;
}

}  // namespace afus::test
