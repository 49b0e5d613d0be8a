#include "context/button_color_changer.h"

#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ButtonColorChanger)

void ButtonColorChanger::describe(Describe<ButtonColorChanger>& d) {
    AFUS_FIELD(d, targetButton);
    AFUS_FIELD(d, temporaryColor);
    AFUS_FIELD(d, originalColor);
    d.method("touch", &ButtonColorChanger::touch).method("NnTochi", &ButtonColorChanger::NnTochi);
}

void ButtonColorChanger::touch() { paint(temporaryColor); }

void ButtonColorChanger::NnTochi() { paint(originalColor); }

// The colour lives on the button's own image; a button drawn by another
// graphic (its targetGraphic) is painted there instead.
void ButtonColorChanger::paint(Color color) {
    Button* button = targetButton.get();
    if (!button) return;
    if (Image* image = button->object().get_component<Image>()) {
        image->color = color;
    } else if (UiGraphic* graphic = button->target_graphic.get()) {
        graphic->color = color;
    }
}

}  // namespace afus
