// The prefs file on the device: its JSON layout, reading, atomic replacement
// and moving unreadable files aside.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/content.h"
#include "platform/prefs/prefs_local.h"

namespace afus::prefs_detail {
namespace {

using nlohmann::json;

std::string errno_text(int error) { return std::strerror(error); }

void append_json_string(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;  // UTF-8 goes through as it is: Arabic stays readable in the file
                }
        }
    }
    out += '"';
}

std::string json_quoted(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

std::string short_dump(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// A double read from the file becomes a float only when it rounds to a finite
// float: 9-digit text of FLT_MAX is a little above FLT_MAX, so the limit is
// FLT_MAX plus half its step (2^128 - 2^103), not FLT_MAX itself.
bool fits_float(double value) {
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    return std::isfinite(value) && std::fabs(value) < limit;
}

bool decode_value(const std::string& key, const json& value, PrefsEntry& entry, std::string& problem) {
    const std::string where = "values." + json_quoted(key);
    entry.key = key;
    if (value.is_object() && value.size() == 1) {
        auto member = value.begin();
        const std::string& type = member.key();
        const json& v = member.value();
        if (type == "int" && v.is_number_integer()) {
            bool in_range = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                   : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
            if (!in_range) {
                problem = where + ": int " + short_dump(v) + " is out of the 32-bit range";
                return false;
            }
            entry.type = PrefsType::Int;
            entry.int_value = static_cast<int>(v.get<std::int64_t>());
            return true;
        }
        if (type == "float" && v.is_number()) {
            double d = v.get<double>();
            if (!fits_float(d)) {
                problem = where + ": float " + short_dump(v) + " is out of the float range";
                return false;
            }
            entry.type = PrefsType::Float;
            entry.float_value = static_cast<float>(d);
            return true;
        }
        if (type == "string" && v.is_string()) {
            entry.type = PrefsType::String;
            entry.string_value = v.get<std::string>();
            return true;
        }
    }
    problem = where + R"(: expected {"int": N}, {"float": X} or {"string": "..."}, got )" + short_dump(value);
    return false;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string format_float(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
    return std::string(buf, res.ptr);
}

std::string encode_prefs_file(const std::vector<PrefsEntry>& entries) {
    std::string out = "{\n  \"version\": 1,\n  \"values\": {";
    bool first = true;
    for (const PrefsEntry& e : entries) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        append_json_string(out, e.key);
        switch (e.type) {
            case PrefsType::Int: out += ": {\"int\": " + std::to_string(e.int_value) + "}"; break;
            case PrefsType::Float: {
                std::string number = format_float(e.float_value);
                // "-0" or "3" would read back as JSON integers and lose the
                // sign of zero, so a float always carries a point or exponent.
                if (number.find_first_of(".e") == std::string::npos) number += ".0";
                out += ": {\"float\": " + number + "}";
                break;
            }
            case PrefsType::String:
                out += ": {\"string\": ";
                append_json_string(out, e.string_value);
                out += "}";
                break;
        }
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

bool decode_prefs_file(std::string_view text, std::vector<PrefsEntry>& entries, std::string& problem) {
    entries.clear();
    if (text.empty()) {
        problem = "the file is empty";
        return false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Every refusal of the library counts, not only syntax errors: a number
        // past the double range ("1e999") is an out_of_range exception.
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        auto close = what.find("] ");
        problem = close == std::string::npos ? what : what.substr(close + 2);
        return false;
    }
    if (!doc.is_object()) {
        problem = std::string("expected a JSON object at the top level, got ") + doc.type_name();
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end()) {
        problem = "missing field \"version\"";
        return false;
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() != 1) {
        problem = "field \"version\": expected 1, got " + short_dump(*version);
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end()) {
        problem = "missing field \"values\"";
        return false;
    }
    if (!values->is_object()) {
        problem = std::string("field \"values\": expected an object, got ") + values->type_name();
        return false;
    }
    entries.reserve(values->size());
    for (const auto& [key, value] : values->items()) {
        PrefsEntry entry;
        if (!decode_value(key, value, entry, problem)) {
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// ---------------------------------------------------------------- file system
namespace {

std::string folder_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Like mkdir -p, but folders we create are private to the user.
bool make_folders(const std::string& folder, std::string& problem) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        problem = folder + " is not a folder";
        return false;
    }
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot create folder " + part + ": " + errno_text(errno);
            return false;
        }
    }
    return true;
}

// Best effort: a folder that cannot be flushed still holds the renamed file.
void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

ReadStatus read_whole_file(const std::string& path, std::string& bytes, std::string& problem) {
    bytes.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        problem = "cannot open: " + errno_text(errno);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        return ReadStatus::NotAFile;
    }
    // The type is checked again on the opened file: something may have been
    // swapped in since the stat.
    FileText file = read_data_file(path);
    if (!file.text) {
        problem = file.error;
        return file.error == "not a regular file" ? ReadStatus::NotAFile : ReadStatus::Unreadable;
    }
    bytes = std::move(*file.text);
    return ReadStatus::Ok;
}

std::string resolve_links(const std::string& path) {
    std::string current = path;
    // The kernel gives up after 40 links too; a loop is left as it is and fails
    // on open with its own error.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[4096];
        ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        std::string next(target, static_cast<std::size_t>(n));
        current = next[0] == '/' ? next : folder_of(current) + "/" + next;
    }
    return current;
}

// ---------------------------------------------------------------- the lock
struct StoreLock {
    int fd = -1;
    std::string file;
    ~StoreLock() {
        // Closing the last descriptor of the open file drops the flock.
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Stores of this process share one lock per file: flock conflicts between two
// descriptors even inside one process, and a tool that reopens the store to
// check it must not lock itself out.
std::map<std::string, std::weak_ptr<StoreLock>>& live_locks() {
    static std::map<std::string, std::weak_ptr<StoreLock>> locks;
    return locks;
}

}  // namespace

LockResult take_store_lock(const std::string& file, std::shared_ptr<StoreLock>& lock, std::string& problem) {
    const std::string lock_path = file + ".lock";
    auto& locks = live_locks();
    if (auto it = locks.find(lock_path); it != locks.end()) {
        if (std::shared_ptr<StoreLock> held = it->second.lock()) {
            lock = std::move(held);
            return LockResult::Taken;
        }
        locks.erase(it);
    }
    std::string folder_problem;
    if (!make_folders(folder_of(lock_path), folder_problem)) {
        problem = folder_problem;
        return LockResult::Unavailable;
    }
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        problem = "cannot create " + lock_path + ": " + errno_text(errno);
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            problem = lock_path + " is held by another program";
            return LockResult::HeldElsewhere;
        }
        problem = "cannot lock " + lock_path + ": " + errno_text(error);
        return LockResult::Unavailable;
    }
    auto taken = std::make_shared<StoreLock>();
    taken->fd = fd;
    taken->file = file;
    locks[lock_path] = taken;
    lock = std::move(taken);
    return LockResult::Taken;
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& problem) {
    const std::string folder = folder_of(path);
    if (!make_folders(folder, problem)) return false;

    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem = "cannot create " + temp + ": " + errno_text(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        problem = what + " " + temp + ": " + errno_text(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // A temp file of ours left by an earlier failed flush may carry another mode.
    if (::fchmod(fd, 0600) != 0) return fail("cannot set the mode of");
    if (!write_all(fd, bytes)) return fail("cannot write");
    // Without this the rename can reach the disk before the data, and a power
    // cut leaves an empty file under the real name.
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        problem = "cannot close " + temp + ": " + errno_text(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        problem = "cannot rename " + temp + " over " + path + ": " + errno_text(errno);
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

bool move_aside(const std::string& path, std::string& new_path, std::string& problem) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".broken-" + stamp;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (exists(candidate)) continue;
        // Another process could take the name between the check and the rename;
        // only one game runs per user, so that window is accepted.
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            problem = "cannot rename it to " + candidate + ": " + errno_text(errno);
            return false;
        }
        sync_folder(folder_of(path));
        new_path = candidate;
        return true;
    }
    problem = "too many files named " + base + "-N";
    return false;
}

void remove_stale_temp_files(const std::string& path) {
    const std::string folder = folder_of(path);
    const std::string prefix = name_of(path) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = name.substr(prefix.size());
        long pid = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || pid <= 0) continue;
        if (pid == ::getpid()) continue;
        // A live writer may be between its write and its rename: leave it alone.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

}  // namespace afus::prefs_detail
