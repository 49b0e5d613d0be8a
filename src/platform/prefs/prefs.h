// Saved preferences: the one place the game keeps anything between runs.
//
// A flat map from string keys to one typed value each (32-bit int, 32-bit
// float or UTF-8 string), held in memory and written to one JSON file per user.
//
// Contracts the game relies on:
//  - Reads are answered from memory, never from the device, and a write is
//    readable at once, before any flush. Reads of an existing key do not
//    allocate (get_string copies, so long strings do; use get_string_view).
//  - A read of an absent key, or of a key stored with another type, returns the
//    default given (as mainstream engines do). No read fails.
//  - flush() replaces the file atomically: a kill at any instant leaves either
//    the old file or the new one, never a torn or empty one. The file and the
//    folders we create are private to the user (0600 / 0700).
//  - A file that cannot be read is moved aside as <path>.broken-<UTC time>,
//    one error names the file and the problem, and the store starts empty.
//    Saved progress is never silently overwritten: if the move fails, the store
//    refuses to flush over the file.
//  - Saving through a symbolic link replaces the file the link names (the
//    temporary file is made beside that file), so the link stays a link.
//  - One program at a time writes a file: a store takes an advisory lock
//    (flock on <file>.lock beside it) for as long as it has the file open.
//    The game takes it on open; `afus prefs` only when it writes. A store that
//    finds the lock held says so in one log line, reads the file as usual and
//    never touches it (flush refuses; the values stay in memory).
//  - Nothing flushes behind the game's back: the destructor does NOT flush. The
//    application calls flush_prefs_on_exit() when it ends in order.
//  - Main thread only.
//
// File layout (also the typed-value form of scenario files):
//   { "version": 1, "values": { "KEY": {"int": 3} | {"float": 0.75} | {"string": "..."} } }
// Floats are written with 9 significant digits, which reads back to the same bits.
//
// Index: value types, PrefsStore, the process-wide store, the `afus prefs` command.
//
// Include policy: game code includes prefs.h; prefs_local.h is private to the
// module.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace afus {

namespace prefs_detail {
struct StoreLock;
}

// ---------------------------------------------------------------- value types
enum class PrefsType { Int, Float, String };

const char* prefs_type_name(PrefsType type);  // "int", "float", "string"

// One stored key with its value, for tools that list the store.
struct PrefsEntry {
    std::string key;
    PrefsType type = PrefsType::Int;
    int int_value = 0;        // valid when type == Int
    float float_value = 0.f;  // valid when type == Float
    std::string string_value; // valid when type == String
};

// The value as `afus prefs` prints it: ints in decimal, floats with 9
// significant digits (enough to read back the same float), strings as stored.
std::string format_prefs_value(const PrefsEntry& entry);

// What open() does with a file it cannot read.
enum class BrokenPrefsFile {
    MoveAside,    // the game: log the error, rename the file aside, start empty
    LeaveInPlace, // tools that report the problem themselves: log nothing, touch nothing
};

// ---------------------------------------------------------------- PrefsStore
class PrefsStore {
public:
    PrefsStore() = default;  // in memory, like open("")
    ~PrefsStore() = default; // does not flush: pending writes are dropped

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Forgets the current contents and loads `path`. An empty path means memory
    // only: flush does nothing and succeeds. A missing file is an empty store
    // and returns true. A file that cannot be read returns false and leaves the
    // store empty; see BrokenPrefsFile. After a failure with LeaveInPlace (or a
    // move aside that failed) the store still works in memory, but flush
    // refuses to write over the unread file.
    bool open(const std::string& path, BrokenPrefsFile on_broken = BrokenPrefsFile::MoveAside);

    const std::string& path() const { return path_; }
    bool in_memory() const { return path_.empty(); }
    // Another program holds the file's lock: reads work, nothing is saved.
    bool locked_out() const { return locked_out_; }
    // Why the last open or flush failed; empty after a success.
    const std::string& last_error() const { return last_error_; }

    // Reads.
    int get_int(std::string_view key, int default_value) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key) const;  // empty when absent
    // As get_string without a copy; the view lives until the key is next written
    // or deleted, or the store is reopened.
    std::string_view get_string_view(std::string_view key) const;
    bool has_key(std::string_view key) const;  // any type
    std::optional<PrefsEntry> find_entry(std::string_view key) const;  // with its type

    // Writes, readable at once; they reach the file at the next flush. A key
    // or string that is not valid UTF-8, or a float that is not finite, cannot
    // be stored in the file: the write is refused with one warning and the old
    // value stays.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);

    // Writes every pending value and deletion. On failure: logs one error,
    // returns false, keeps the values in memory (still pending) and leaves the
    // old file as it was. Does nothing and succeeds when nothing is pending.
    bool flush();
    // True when writes or deletions are waiting for a flush.
    bool dirty() const { return dirty_; }

    // Tools: every key, sorted; every entry with its type, sorted by key.
    std::vector<std::string> keys() const;
    std::vector<PrefsEntry> entries() const;

private:
    using Value = std::variant<int, float, std::string>;

    // Lets find() take a string_view, so a read builds no std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    bool store_value(std::string_view key, Value value);
    // False when another program holds the lock (last_error_ says so).
    bool take_lock();

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    std::string path_;
    std::string last_error_;
    bool dirty_ = false;
    // Set when the file at path_ exists but was not read: writing would lose it.
    bool write_blocked_ = false;
    bool swept_temp_files_ = false;
    // path_ with its symbolic links followed: the file that is read and replaced.
    std::string target_;
    std::shared_ptr<prefs_detail::StoreLock> lock_;
    bool locked_out_ = false;
};

// ---------------------------------------------------------------- process-wide store
// The store the game uses. On first use it opens the path chosen with
// set_prefs_path(), or default_prefs_path() when none was chosen.
PrefsStore& prefs();

// Chooses the file of the process-wide store; an empty path keeps it in memory
// (tests and scenarios). Takes effect at once: if the store is already open,
// its pending writes are flushed to the old file first, then the new one is
// opened. Returns what open() returned.
bool set_prefs_path(const std::string& path);

// $AFUS_PREFS if set, else $XDG_DATA_HOME/afus/prefs.json, else
// $HOME/.local/share/afus/prefs.json. Empty (memory only) when none is known.
std::string default_prefs_path();

// Flushes the process-wide store if it has pending writes; the application
// calls this when it ends in order. Returns false when the flush failed.
bool flush_prefs_on_exit();

// ---------------------------------------------------------------- `afus prefs`
// `args` are the words after "prefs":
//   list | get KEY | set KEY int|float|string VALUE | delete KEY
// with `--prefs PATH` (or --prefs=PATH) anywhere among them, else
// default_prefs_path(). `list` prints "KEY\tTYPE\tVALUE" lines sorted by key;
// `get` prints the value alone; set and delete flush.
// Exit codes: 0 success; 1 the key is absent (get, delete); 2 bad command or
// value (with a usage line on `err`), or a file that cannot be read or written.
// The command never moves, rewrites or deletes a file it cannot read.
int run_prefs_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace afus
