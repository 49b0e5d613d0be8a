// Makes the controls' components known to scene files by name.
#pragma once

namespace afus {

void register_controls_components();

}  // namespace afus
