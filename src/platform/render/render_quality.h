// Render quality levels: the size of the texture the 3D view is drawn into.
//
// The player picks one of six levels in the settings menu; the window then
// shows that texture scaled to its own size, so a lower level costs fewer
// pixels of 3D drawing while the interface stays sharp.
#pragma once

#include <optional>

namespace afus {

struct RenderSize {
    int width = 0;
    int height = 0;
    bool operator==(const RenderSize&) const = default;
};

inline constexpr int kDefaultQualityLevel = 3;

// Levels 0..5 (VeryLow, Low, MediumLow, Medium, High, Ultra); nothing for any
// other number, which callers take as "keep the current size".
std::optional<RenderSize> quality_level_size(int level);
// "VeryLow" ... "Ultra"; nullptr outside 0..5.
const char* quality_level_name(int level);

}  // namespace afus
