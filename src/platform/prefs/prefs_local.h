// Private to the prefs module: the file format and the file system steps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs.h"

namespace afus::prefs_detail {

bool is_valid_utf8(std::string_view text);

// 9 significant digits, "%.9g" style but locale-independent: enough for any
// float to read back to the same bits.
std::string format_float(float value);

// ---------------------------------------------------------------- file format
// The whole file text for these entries (sorted by key for stable diffs).
std::string encode_prefs_file(const std::vector<PrefsEntry>& entries);
// Parses a file's text. On failure returns false and says what and where in
// `problem` (without the file name).
bool decode_prefs_file(std::string_view text, std::vector<PrefsEntry>& entries, std::string& problem);

// ---------------------------------------------------------------- file system
enum class ReadStatus { Ok, Missing, Unreadable, NotAFile };
// Only a regular file of bounded size is read (read_data_file), so a FIFO or a
// device at the path cannot hang the game or fill its memory.
ReadStatus read_whole_file(const std::string& path, std::string& bytes, std::string& problem);

// The file a path finally names once symbolic links are followed (the link's
// target may not exist yet). Saving replaces this file, not the link, so a
// store kept elsewhere through a link gets the new values.
std::string resolve_links(const std::string& path);

// The advisory lock of one store file: flock on `<file>.lock` beside it, held
// while any store of this process has the file open (stores of one process
// share it; another program is kept out).
struct StoreLock;
enum class LockResult { Taken, HeldElsewhere, Unavailable };
// `file` is the resolved store path. Unavailable: no lock file could be made
// (a read-only folder); the store then works as before, without a lock.
LockResult take_store_lock(const std::string& file, std::shared_ptr<StoreLock>& lock, std::string& problem);

// Temporary file beside `path` (mode 0600), flushed to disk, renamed over
// `path`, then the folder is flushed too. Creates missing folders with 0700.
// On failure nothing at `path` has changed.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& problem);

// Renames `path` to `path`.broken-YYYYMMDDTHHMMSSZ (UTC), adding -2, -3... when
// that name is taken. Never replaces an existing file.
bool move_aside(const std::string& path, std::string& new_path, std::string& problem);

// Removes temporary files left beside `path` by writers that were killed
// (their process id is no longer alive).
void remove_stale_temp_files(const std::string& path);

}  // namespace afus::prefs_detail
