#include "settings/register.h"

#include "platform/core/component.h"

namespace afus {

void register_settings_components() {}

}  // namespace afus
