#include "context/ray_cast_mort.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RayCastMort)

}  // namespace afus
