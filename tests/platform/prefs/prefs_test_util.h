// Small helpers shared by the prefs tests: a private temporary folder, whole
// file reads and writes, and environment variables restored on scope exit.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace afus::prefs_test {

// Gives the prefs tests surroundings they can change freely and that are put back on scope exit.
// The folder, environment and lock helpers are guards: the constructor takes something and the
// destructor removes, restores or releases it, so none of them can be copied. The free functions
// go around the store to read and write raw bytes, read file modes and compare entries exactly,
// which lets a test check the disk without relying on the code it tests.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "afus-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer ending
        // in NUL.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder starting with `prefix`, sorted.
    std::vector<std::string> names_starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start of the name.
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

inline std::optional<std::string> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // nullopt means the file could not be opened; an empty file gives an empty string instead.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // next one can read the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline unsigned file_mode(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link reports its target's mode. 0 stands for a failed call.
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

inline std::uint32_t float_bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Entries compared exactly, floats by their bits.
inline bool same_entries(const std::vector<PrefsEntry>& a, const std::vector<PrefsEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PrefsEntry& x = a[i];
        const PrefsEntry& y = b[i];
        if (x.key != y.key || x.type != y.type) return false;
        if (x.type == PrefsType::Int && x.int_value != y.int_value) return false;
        // Bits keep 0.0f and -0.0f apart, which == would treat as equal.
        if (x.type == PrefsType::Float && float_bits(x.float_value) != float_bits(y.float_value)) return false;
        if (x.type == PrefsType::String && x.string_value != y.string_value) return false;
    }
    return true;
}

// Sets (or with nullptr unsets) an environment variable until scope exit.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An engaged but empty optional means the variable was set to nothing, which is restored
        // as such and not unset.
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Holds the store's lock the way another program would: its own descriptor,
// which the store's flock conflicts with even inside this process.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& store_file) {
        fd_ = ::open((store_file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes a taken lock show up as held() == false instead of blocking the test.
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~LockHeldElsewhere() {
        // Closing the only descriptor releases the flock.
        if (fd_ >= 0) ::close(fd_);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace afus::prefs_test
