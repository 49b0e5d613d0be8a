#include "platform/physics/checked_field.h"

#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace afus {

std::string owner_label(const Component& c) {
    // A component gets its handle when it joins an object, never before.
    if (c.handle().is_null()) return std::string(c.type().name) + " (no object)";
    return c.object().path() + " (" + c.type().name + ")";
}

std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace afus
