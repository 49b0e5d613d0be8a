#include "ads/register.h"

#include "platform/core/component.h"

namespace afus {

void register_game_ads_components() {}

}  // namespace afus
