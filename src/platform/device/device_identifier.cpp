/*
 * Answers from an override when one is set, otherwise walks a list of files and returns the first
 * identifier that is not empty. Every reason to pass over a file ends as an empty string from
 * read_identifier_file(), so read_machine_id() needs a single test to move on. Nothing is cached:
 * the files are read again at each call.
 */
#include "platform/device/device_identifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace afus {
namespace {

// A machine id is 32 hexadecimal digits and a line feed; anything near this
// size is not one.
constexpr std::size_t kMaxIdentifierBytes = 4096;

std::optional<std::string>& identifier_override() {
    static std::optional<std::string> value;
    return value;
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For "abc\n" first is 0 and the last kept character is at 2, so the length is 2 - 0 + 1 = 3.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The trimmed contents, or empty when the file is missing or unusable.
std::string read_identifier_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            log_warning("device identifier: cannot open " + path + ": " + std::strerror(errno) + "; skipped");
        return {};
    }
    std::string bytes;
    char buffer[512];
    bool failed = false;
    // Exactly 4096 bytes still allow one more read, which tells a file that ends there from a
    // longer one. An endless file stops the loop after at most 4096 + 512 bytes.
    while (bytes.size() <= kMaxIdentifierBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            log_warning("device identifier: cannot read " + path + ": " + std::strerror(errno) + "; skipped");
            failed = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed) return {};
    if (bytes.size() > kMaxIdentifierBytes) {
        log_warning("device identifier: " + path + " is longer than " + std::to_string(kMaxIdentifierBytes) +
                    " bytes, not a machine id; skipped");
        return {};
    }
    const std::string_view id = trimmed(bytes);
    // systemd writes this marker until the first boot has committed an id.
    if (id == "uninitialized") return {};
    // A copy is needed, because id points into bytes, which dies on return.
    return std::string(id);
}

}  // namespace

std::span<const std::string> default_machine_id_paths() {
    static const std::string kPaths[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    return kPaths;
}

std::string read_machine_id(std::span<const std::string> paths) {
    for (const std::string& path : paths) {
        std::string id = read_identifier_file(path);
        if (!id.empty()) return id;
    }
    return {};
}

std::string device_unique_identifier() {
    // Tests whether an override exists, not its text: an empty override is returned as it is and
    // the files stay unread.
    if (identifier_override()) return *identifier_override();
    return read_machine_id(default_machine_id_paths());
}

void set_device_identifier_override(std::optional<std::string> identifier) {
    identifier_override() = std::move(identifier);
}

}  // namespace afus
