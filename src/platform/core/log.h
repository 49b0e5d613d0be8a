// Engine log: three levels of plain UTF-8 lines, written exactly as given.
//
// Lines go to standard error (unless silenced) and, when set, to a log file.
// Listeners may be added and removed at any time, even from inside a listener;
// a listener added during a write does not see that line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace afus {

enum class LogLevel { Log, Warning, Error };

const char* log_level_name(LogLevel level);  // "log", "warning", "error"

void log_message(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_write(LogLevel level, std::string_view text);

using LogListener = std::function<void(LogLevel, std::string_view)>;
using LogListenerId = std::uint32_t;
[[nodiscard]] LogListenerId add_log_listener(LogListener listener);
void remove_log_listener(LogListenerId id);

// Standard error output on or off (tests and benchmarks silence it).
void set_log_to_stderr(bool on);
// Append every line to this file as well; an empty path stops it. Returns false
// (and logs an error) when the file cannot be opened.
bool set_log_file(const std::string& path);

// Drops every line written during its lifetime, everywhere (standard error,
// the log file, listeners). Only for work that is done again for real later:
// the scene loader trying values on scratch components, whose setters log
// again on the real component when the scene is built.
class LogMute {
public:
    LogMute();
    ~LogMute();
    LogMute(const LogMute&) = delete;
    LogMute& operator=(const LogMute&) = delete;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged during its lifetime; silences standard error
// while it lives unless told otherwise.
class LogCapture {
public:
    explicit LogCapture(bool silence_stderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view exact_line) const;
    bool contains_fragment(std::string_view fragment) const;
    std::size_t count(std::string_view exact_line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogListenerId id_ = 0;
    bool restore_stderr_ = false;
};

}  // namespace afus
