// Registers the moving, carrying and unstable platforms.
#pragma once

namespace afus {

void register_platform_components();

}  // namespace afus
