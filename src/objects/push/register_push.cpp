#include "objects/push/register_push.h"

#include "platform/core/component.h"

namespace afus {

void register_push_components() {}

}  // namespace afus
