// Makes the puzzles' and mechanisms' components known to scene files.
#pragma once

namespace afus {

void register_puzzles_components();

}  // namespace afus
