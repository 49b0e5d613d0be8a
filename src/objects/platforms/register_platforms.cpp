#include "objects/platforms/register_platforms.h"

#include "platform/core/component.h"

namespace afus {

void register_platform_components() {}

}  // namespace afus
