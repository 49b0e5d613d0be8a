#include "platform/core/content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace afus {
namespace {

#ifndef AFUS_DEFAULT_CONTENT_DIR
#define AFUS_DEFAULT_CONTENT_DIR "content"
#endif

std::string& root_storage() {
    static std::string root = [] {
        if (const char* env = std::getenv("AFUS_CONTENT"); env && *env) return std::string(env);
        return std::string(AFUS_DEFAULT_CONTENT_DIR);
    }();
    return root;
}

}  // namespace

void set_content_root(const std::string& folder) { root_storage() = folder; }
const std::string& content_root() { return root_storage(); }

std::optional<std::string> resolve_asset_path(std::string_view asset_path) {
    namespace fs = std::filesystem;
    if (asset_path.empty()) return std::nullopt;
    fs::path rel(asset_path);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(content_root()), ec);
    if (ec) return std::nullopt;
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec || !fs::is_regular_file(full, ec)) return std::nullopt;
    // A link inside the folder must not lead outside it.
    auto r = root.begin();
    auto f = full.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *r != *f) return std::nullopt;
    return full.string();
}

std::optional<std::string> read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace afus
