// Makes the hazards' components known to scene files.
#pragma once

namespace afus {

void register_hazards_components();

}  // namespace afus
