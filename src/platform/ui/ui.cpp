/*
 * Registers the interface components by type, one call each; a new widget needs its own line here
 * before scene files can name it.
 */
#include "platform/ui/ui.h"

namespace afus {

void register_ui_components() {
    register_component<Canvas>();
    register_component<CanvasScaler>();
    register_component<CanvasGroup>();
    register_component<UiRect>();
    register_component<Image>();
    register_component<Text>();
    register_component<Selectable>();
    register_component<Button>();
    register_component<Toggle>();
    register_component<Slider>();
    register_component<Scrollbar>();
    register_component<EventSystem>();
}

}  // namespace afus
