// Makes the diagnostics components known to scene files.
#pragma once

namespace afus {

void register_diagnostics_components();

}  // namespace afus
