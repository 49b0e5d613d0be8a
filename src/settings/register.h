// Makes the settings' components known to scene files.
#pragma once

namespace afus {

void register_settings_components();

}  // namespace afus
