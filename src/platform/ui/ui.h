// The interface toolkit, in one include: canvases and their groups,
// rectangles, images and text, the widgets (button, toggle, slider,
// scrollbar), the event system and the drawing list.
//
// Coordinates: screen pixels with the origin at the bottom-left corner;
// element sizes in canvas units (see ui_rect.h).
//
// Include policy: game code includes ui.h or the component's own header; the
// module has no private headers.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace afus {

// Makes every interface component known to scene files by name.
void register_ui_components();

}  // namespace afus
