/*
 * Sends each line to standard error, then the log file, then the listeners, in that order. All of
 * it hangs on one process-wide LogState and a separate mute counter that is tested before anything
 * is written. LogCapture is an ordinary listener whose lifetime adds and removes its entry, so
 * muted lines do not reach it either.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace afus {
namespace {

struct LogState {
    std::vector<std::pair<LogListenerId, LogListener>> listeners;
    LogListenerId next_id = 1;
    bool to_stderr = true;
    std::FILE* file = nullptr;
    // Depth of log_write calls now inside the listener loop; above 1 when a listener logs.
    int walking = 0;
    // Entries emptied during a walk and still waiting to be erased.
    int dead = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

// A count rather than a flag, so that when LogMutes nest, the end of the inner one does not unmute
// the outer.
static int& mute_depth() {
    static int depth = 0;
    return depth;
}

LogMute::LogMute() { ++mute_depth(); }
LogMute::~LogMute() { --mute_depth(); }

void log_write(LogLevel level, std::string_view text) {
    if (mute_depth() > 0) return;
    LogState& s = state();
    if (s.to_stderr) {
        if (level == LogLevel::Log)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        else
            std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()), text.data());
        // Flushed per line so the file is up to date even if the process dies soon after.
        std::fflush(s.file);
    }
    // Listeners may add or remove listeners while we walk: removal only clears
    // the slot, and the list is compacted once no walk is in progress.
    std::size_t n = s.listeners.size();
    ++s.walking;
    for (std::size_t i = 0; i < n; ++i)
        if (s.listeners[i].second) s.listeners[i].second(level, text);
    // Only the outermost call compacts: erasing in a nested one would shift entries under the
    // indices of the loop outside it.
    if (--s.walking == 0 && s.dead > 0) {
        std::erase_if(s.listeners, [](const auto& l) { return !l.second; });
        s.dead = 0;
    }
}

void log_message(std::string_view text) { log_write(LogLevel::Log, text); }
void log_warning(std::string_view text) { log_write(LogLevel::Warning, text); }
void log_error(std::string_view text) { log_write(LogLevel::Error, text); }

LogListenerId add_log_listener(LogListener listener) {
    LogState& s = state();
    LogListenerId id = s.next_id++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void remove_log_listener(LogListenerId id) {
    LogState& s = state();
    for (auto& l : s.listeners)
        if (l.first == id && l.second) {
            if (s.walking > 0) {
                l.second = nullptr;
                ++s.dead;
            } else {
                std::erase_if(s.listeners, [id](const auto& e) { return e.first == id; });
            }
            return;
        }
}

void set_log_to_stderr(bool on) { state().to_stderr = on; }

bool set_log_file(const std::string& path) {
    LogState& s = state();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        // The file pointer is null here, so this error reaches only standard error and the
        // listeners.
        log_error("cannot open log file " + path);
        return false;
    }
    return true;
}

LogCapture::LogCapture(bool silence_stderr) {
    // Only the capture that switched standard error off switches it back on. A nested capture, or
    // one made when output was already off, leaves the setting alone.
    if (silence_stderr && state().to_stderr) {
        state().to_stderr = false;
        restore_stderr_ = true;
    }
    // The listener holds this object's address, so the object must stay where it is until the
    // destructor removes the entry.
    id_ = add_log_listener([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    remove_log_listener(id_);
    if (restore_stderr_) state().to_stderr = true;
}

bool LogCapture::contains(std::string_view exact_line) const { return count(exact_line) > 0; }

bool LogCapture::contains_fragment(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::count(std::string_view exact_line) const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == exact_line) ++n;
    return n;
}

}  // namespace afus
