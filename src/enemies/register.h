// Makes the enemies' components known to scene files.
#pragma once

namespace afus {

void register_enemies_components();

}  // namespace afus
