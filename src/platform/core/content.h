// Where data files live: the content folder and asset paths under it.
//
// Asset paths are relative to the content folder ("animators/player.controller.json")
// and never resolve outside it: "..", absolute paths and symbolic links that
// leave the folder are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace afus {

void set_content_root(const std::string& folder);
// The folder set above, else $AFUS_CONTENT, else the source tree's content/
// baked in at build time.
const std::string& content_root();
// The full path of an existing file under the content folder, or nothing
// (missing, or outside the folder).
std::optional<std::string> resolve_asset_path(std::string_view asset_path);
// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

}  // namespace afus
