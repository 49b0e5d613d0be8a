/*
 * Gathers the push and platform registrations in one call, push components first.
 */
#include "objects/register.h"

#include "objects/platforms/register_platforms.h"
#include "objects/push/register_push.h"

namespace afus {

void register_objects_components() {
    register_push_components();
    register_platform_components();
}

}  // namespace afus
