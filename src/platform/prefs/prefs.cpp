/*
 * Keeps typed preferences in a hash map, filled from a file by open() and written back whole by
 * flush(). Writes change memory and set dirty_, which flush() clears once the data is out. Two
 * further flags stand between memory and disk: locked_out_ when another program holds the lock,
 * and write_blocked_ when the file there was not understood. The end of the file wraps one store
 * as the process-wide instance, opened on first use or by set_prefs_path(), whichever comes first.
 */
#include "platform/prefs/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/prefs/prefs_local.h"

namespace afus {

using namespace prefs_detail;

const char* prefs_type_name(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "int";
        case PrefsType::Float: return "float";
        case PrefsType::String: return "string";
    }
    // Reached only when type holds a value outside the enumerators.
    return "int";
}

std::string format_prefs_value(const PrefsEntry& entry) {
    switch (entry.type) {
        case PrefsType::Int: return std::to_string(entry.int_value);
        case PrefsType::Float: return format_float(entry.float_value);
        case PrefsType::String: return entry.string_value;
    }
    return {};
}

// ---------------------------------------------------------------- PrefsStore
bool PrefsStore::open(const std::string& path, BrokenPrefsFile on_broken) {
    // Everything from the previous file is reset, pending writes included. A caller that wants
    // those saved must flush first, as set_prefs_path does.
    values_.clear();
    path_ = path;
    target_ = path.empty() ? std::string() : resolve_links(path);
    last_error_.clear();
    dirty_ = false;
    write_blocked_ = false;
    swept_temp_files_ = false;
    locked_out_ = false;
    // take_lock() returns early while lock_ is set, so keeping the old lock would leave the new
    // file without one.
    lock_.reset();
    if (path.empty()) return true;

    // The game holds the lock from its first read; a tool that only reads
    // does not need it (it takes it before its first write).
    if (on_broken == BrokenPrefsFile::MoveAside && !take_lock()) log_message(last_error_);

    std::string bytes, problem;
    ReadStatus status = read_whole_file(target_, bytes, problem);
    if (status == ReadStatus::Missing) return true;
    // Decoding goes into a separate list, so a file that fails halfway leaves values_ empty and
    // not partly filled.
    std::vector<PrefsEntry> entries;
    bool decoded = false;
    if (status == ReadStatus::Ok) {
        try {
            decoded = decode_prefs_file(bytes, entries, problem);
        } catch (const std::exception& e) {
            // An exception from the decoder counts as an unreadable file, and its text becomes the
            // reason reported below.
            problem = e.what();
        }
    }
    if (decoded) {
        values_.reserve(entries.size());
        // If a key came up twice in the list, the later entry would win, even with another type.
        for (PrefsEntry& e : entries) {
            switch (e.type) {
                case PrefsType::Int: values_.insert_or_assign(std::move(e.key), Value(e.int_value)); break;
                case PrefsType::Float: values_.insert_or_assign(std::move(e.key), Value(e.float_value)); break;
                case PrefsType::String:
                    values_.insert_or_assign(std::move(e.key), Value(std::move(e.string_value)));
                    break;
            }
        }
        if (locked_out_) last_error_.clear();  // said once in the log; reads work
        return true;
    }

    // From here on the file holds something we did not read: until it is out
    // of the way, a flush would replace the player's progress with nothing.
    write_blocked_ = true;
    last_error_ = "preferences file " + path + ": " + problem;
    if (on_broken == BrokenPrefsFile::LeaveInPlace) return false;
    std::string moved_to, move_problem;
    if (locked_out_) {
        // The other program may be about to save over it; it is its file to move.
        last_error_ += "; another program has it open, so it is left as it is";
    } else if (status != ReadStatus::NotAFile && move_aside(target_, moved_to, move_problem)) {
        // Only a successful move lifts the block, because the path is then free for a new file.
        write_blocked_ = false;
        last_error_ += "; moved it aside to " + moved_to + " and started with empty preferences";
    } else {
        // The condition above skips move_aside for something that is not a file, so the reason has
        // to be filled in here.
        if (status == ReadStatus::NotAFile) move_problem = "it is not a file";
        last_error_ += "; could not move it aside (" + move_problem +
                       "), so it is kept and preferences will not be saved in this run";
    }
    log_error(last_error_);
    return false;
}

// The answer sticks: once locked out, the store does not try again until open() resets it, even if
// the other program has ended since.
bool PrefsStore::take_lock() {
    if (lock_ || locked_out_) return !locked_out_;
    std::string problem;
    switch (take_store_lock(target_, lock_, problem)) {
        case LockResult::Taken: return true;
        // Without a lock file (a read-only folder) saving fails on its own
        // anyway; the store behaves as it did before locks existed.
        case LockResult::Unavailable: return true;
        case LockResult::HeldElsewhere: break;
    }
    locked_out_ = true;
    last_error_ = "preferences file " + path_ + ": another program is using it (" + problem +
                  "); reading it, but nothing will be saved in this run";
    return false;
}

// There is no conversion between types. If a key holds the int 3, get_float(key, 0.5f) returns
// 0.5, not 3.0.
int PrefsStore::get_int(std::string_view key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : default_value;
}

float PrefsStore::get_float(std::string_view key, float default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : default_value;
}

std::string PrefsStore::get_string(std::string_view key) const { return std::string(get_string_view(key)); }

// The view points into the stored string. Adding other keys does not disturb it, since
// unordered_map keeps its elements in place when it grows.
std::string_view PrefsStore::get_string_view(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? std::string_view(*v) : std::string_view();
}

bool PrefsStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefsEntry> PrefsStore::find_entry(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    PrefsEntry e;
    e.key = it->first;
    if (const int* i = std::get_if<int>(&it->second)) {
        e.type = PrefsType::Int;
        e.int_value = *i;
    } else if (const float* f = std::get_if<float>(&it->second)) {
        e.type = PrefsType::Float;
        e.float_value = *f;
    } else {
        // The last alternative is assumed, not tested: a fourth type added to Value would make the
        // std::get below throw.
        e.type = PrefsType::String;
        e.string_value = std::get<std::string>(it->second);
    }
    return e;
}

// Shared end of the three setters. Returns true when the store changed, and false when the key was
// refused or the same value was already there.
bool PrefsStore::store_value(std::string_view key, Value value) {
    if (!is_valid_utf8(key)) {
        log_warning("preferences: refused a write whose key is not valid UTF-8 (the file could not hold it)");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
        return true;
    }
    // Writing what is already stored leaves nothing pending: components that
    // write every frame do not turn each later flush into a disk write.
    bool same = it->second.index() == value.index();
    // A change of type is always a change: writing the int 1 over the float 1.0 replaces it and
    // marks the store dirty.
    if (same) {
        if (const float* f = std::get_if<float>(&value)) {
            // Bits, not ==: 0.0 and -0.0 are different stored values.
            float old = std::get<float>(it->second);
            same = std::memcmp(&old, f, sizeof old) == 0;
        } else {
            same = it->second == value;
        }
    }
    if (same) return false;
    it->second = std::move(value);
    dirty_ = true;
    return true;
}

void PrefsStore::set_int(std::string_view key, int value) { store_value(key, Value(value)); }

void PrefsStore::set_float(std::string_view key, float value) {
    // Checked here because store_value looks at the key alone. The key is tested for the message
    // as well, so that invalid bytes do not reach the log.
    if (!std::isfinite(value)) {
        log_warning("preferences: refused to store " + std::string(is_valid_utf8(key) ? key : "(bad key)") +
                    " = " + format_float(value) + ": only finite floats can be saved; the old value stays");
        return;
    }
    store_value(key, Value(value));
}

void PrefsStore::set_string(std::string_view key, std::string_view value) {
    // The value is tested before the key, so a call with both invalid gives one warning, not two.
    if (!is_valid_utf8(value)) {
        log_warning("preferences: refused to store " + std::string(is_valid_utf8(key) ? key : "(bad key)") +
                    ": the string is not valid UTF-8; the old value stays");
        return;
    }
    store_value(key, Value(std::string(value)));
}

void PrefsStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key leaves dirty_ as it was, so it causes no disk write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool PrefsStore::flush() {
    if (!dirty_) return true;
    // A memory-only store has nowhere to write, so its changes count as saved.
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    // A store opened with LeaveInPlace asks for the lock here, at its first real flush. On refusal
    // dirty_ stays set.
    if (locked_out_ || !take_lock()) {
        last_error_ = "preferences file " + path_ + ": not saved, because another program is using it";
        return false;  // said once when the lock was found held
    }
    if (write_blocked_) {
        last_error_ = "preferences file " + path_ +
                      ": not saved, because the file there could not be read and was kept as it is";
        log_error(last_error_);
        return false;
    }
    // Done once per open(), and after the checks above, so that a store barred from saving removes
    // nothing either. The flag is set first, so a failed write does not repeat the sweep.
    if (!swept_temp_files_) {
        swept_temp_files_ = true;
        remove_stale_temp_files(target_);
    }
    std::string problem;
    // The whole store is encoded each time, not just what changed, since the file is replaced as a
    // unit.
    if (!write_file_atomically(target_, encode_prefs_file(entries()), problem)) {
        last_error_ = "preferences file " + path_ + ": not saved: " + problem +
                      "; the values stay in memory and the next flush tries again";
        log_error(last_error_);
        return false;
    }
    last_error_.clear();
    dirty_ = false;
    return true;
}

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    // The map has no useful order of its own. The sort compares bytes, so "B" comes before "a".
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    std::vector<PrefsEntry> out;
    out.reserve(values_.size());
    // The key comes from the map itself, so find_entry has a value to return and the dereference
    // holds.
    for (const auto& [key, value] : values_) out.push_back(*find_entry(key));
    std::sort(out.begin(), out.end(), [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return out;
}

// ---------------------------------------------------------------- process-wide store
namespace {

// The flag is needed beside the store because an empty path is also a valid open state, so path()
// cannot tell whether open() has run.
struct GlobalPrefs {
    PrefsStore store;
    bool opened = false;
};

GlobalPrefs& global_prefs() {
    static GlobalPrefs g;
    return g;
}

}  // namespace

PrefsStore& prefs() {
    GlobalPrefs& g = global_prefs();
    if (!g.opened) {
        g.opened = true;
        std::string path = default_prefs_path();
        if (path.empty())
            log_warning("preferences: no home folder known ($AFUS_PREFS, $XDG_DATA_HOME and $HOME are unset); "
                        "they are kept in memory only and lost at exit");
        // The result is not needed: on failure open() has logged the reason, and the store still
        // works in memory.
        g.store.open(path);
    }
    return g.store;
}

bool set_prefs_path(const std::string& path) {
    GlobalPrefs& g = global_prefs();
    if (g.opened && g.store.dirty()) g.store.flush();
    // Set so that a later prefs() call does not open the default path over this choice.
    g.opened = true;
    return g.store.open(path);
}

std::string default_prefs_path() {
    // Unset and empty variables both come back as an empty string, so both fall through to the
    // next choice.
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    // Names the file itself and is taken as given, relative or not. XDG_DATA_HOME is a folder:
    // with "data" there and HOME set to "/home/u", the result is
    // "/home/u/.local/share/afus/prefs.json".
    if (std::string p = env("AFUS_PREFS"); !p.empty()) return p;
    // Relative values are to be ignored: they would depend on the current folder.
    if (std::string d = env("XDG_DATA_HOME"); !d.empty() && d[0] == '/') return d + "/afus/prefs.json";
    std::string home = env("HOME");
    if (home.empty()) {
        // Without HOME, the user's entry in the system's password database supplies the folder.
        // The pointer belongs to the C library, so the text is copied at once.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/afus/prefs.json";
}

// Uses global_prefs() and not prefs(), so a run that never touched its preferences does not open
// the file just to exit.
bool flush_prefs_on_exit() {
    GlobalPrefs& g = global_prefs();
    // A second copy of the game said at start that it would not save.
    if (!g.opened || !g.store.dirty() || g.store.locked_out()) return true;
    return g.store.flush();
}

}  // namespace afus
