// Makes the menus' components known to scene files.
#pragma once

namespace afus {

void register_menus_components();

}  // namespace afus
