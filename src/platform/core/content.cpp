/*
 * Turns asset paths into full paths under one content folder, and reads data files whole with a
 * size limit. The folder is a single process-wide string that set_content_root replaces.
 * resolve_asset_path confines the path it is given, whereas read_data_file opens any path and
 * checks only what it opened, so confinement depends on resolving first.
 */
#include "platform/core/content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace afus {
namespace {

#ifndef AFUS_DEFAULT_CONTENT_DIR
#define AFUS_DEFAULT_CONTENT_DIR "content"
#endif

std::string& root_storage() {
    static std::string root = [] {
        // The environment is read once, on first use, and an empty variable counts as unset.
        // set_content_root also passes through here first, so its folder is not overwritten later.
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
    // Joining an absolute path with `/` would discard the root altogether.
    if (rel.is_absolute()) return std::nullopt;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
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
    // Comparing part by part matters: "/data/content2/x" begins with the text "/data/content", but
    // its part "content2" differs from "content" and is refused.
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *r != *f) return std::nullopt;
    return full.string();
}

FileText read_data_file(const std::string& path, std::size_t max_bytes) {
    FileText out;
    // O_NONBLOCK: opening a FIFO with no writer must not wait; the type check
    // below is made on the opened descriptor, so nothing can swap the file in
    // between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.error = errno == ENOENT ? "file not found" : std::string("cannot open: ") + std::strerror(errno);
        return out;
    }
    // Closes the descriptor on every return below, errors included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = std::string("cannot read: ") + std::strerror(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        return out;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        out.error = "too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(max_bytes) + ")";
        return out;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    // Reads until end of file instead of trusting st_size, since a read may return fewer bytes
    // than asked. A file of exactly max_bytes is accepted.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = std::string("cannot read: ") + std::strerror(errno);
            return out;
        }
        if (n == 0) break;
        // The size may grow while we read (a file still being written).
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            out.error = "too large (more than " + std::to_string(max_bytes) + " bytes)";
            return out;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Set only after a complete read, so a failure part way leaves text empty and error filled,
    // never a truncated file.
    out.text = std::move(text);
    return out;
}

std::optional<std::string> read_text_file(const std::string& path) { return read_data_file(path).text; }

}  // namespace afus
