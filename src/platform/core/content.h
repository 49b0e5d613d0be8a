// Where data files live: the content folder and asset paths under it.
//
// Asset paths are relative to the content folder ("animators/player.controller.json")
// and never resolve outside it: "..", absolute paths and symbolic links that
// leave the folder are refused.
#pragma once

#include <cstddef>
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
// Data files (scenes, controllers, scenarios, materials, the preferences
// store) are outside input: only a regular file of at most this size is read,
// so a FIFO cannot hang the program and /dev/zero cannot fill memory.
inline constexpr std::size_t kMaxDataFileBytes = 64u << 20;

struct FileText {
    std::optional<std::string> text;  // the whole file, when it could be read
    std::string error;                // else why not ("not a regular file", ...)
};
// Reads a whole regular file of at most `max_bytes`; otherwise says why not.
FileText read_data_file(const std::string& path, std::size_t max_bytes = kMaxDataFileBytes);
// The same, for callers that only need to know whether it worked.
std::optional<std::string> read_text_file(const std::string& path);

}  // namespace afus
