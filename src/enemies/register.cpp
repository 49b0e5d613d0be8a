#include "enemies/register.h"

#include "platform/core/component.h"

namespace afus {

void register_enemies_components() {}

}  // namespace afus
