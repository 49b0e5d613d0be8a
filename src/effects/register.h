// Makes the ambient effects known to scene files.
#pragma once

namespace afus {

void register_effects_components();

}  // namespace afus
