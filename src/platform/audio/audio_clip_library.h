// Clips by asset reference, loaded once and kept.
//
// References (as scene files write them):
//   "asset:sounds/door.wav"  the file content/sounds/door.wav
//   "asset:sounds/door"      content/sounds/door.wav or door.ogg
//   either of them, when no such file exists: the generated sound named
//                            by the file's stem ("door")
//   "generated:door"         the generated sound "door", never a file
//   a bare path              read as "asset:" + path
// A real file always wins over a generated sound of the same name, so
// recorded sounds can replace the placeholders without touching code.
// Asset paths never leave the content folder (no "..", no absolute paths,
// no symbolic links leading out).
//
// Scene files: the scene loader refuses an "asset:" path with no file behind
// it, so scenes write placeholders as "generated:NAME"; it hands "asset:PATH"
// fields over as the bare PATH, which this library reads as an asset path.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace afus {

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::filesystem::path content_dir = {});

    // Where "asset:" paths resolve; empty means the engine's content root
    // (platform/core/content.h), looked up at each load.
    void set_content_dir(std::filesystem::path dir);
    const std::filesystem::path& content_dir() const { return content_dir_; }

    // The clip for a reference, or nullptr. An empty reference is "no clip"
    // and says nothing; a bad one logs one error naming it, the first time
    // only (failures are remembered, so a per-frame retry does not flood
    // the log).
    AudioClipPtr load(std::string_view reference);
    // Whether the reference resolves, without logging.
    bool exists(std::string_view reference) const;

    // Forgets every clip; voices already playing keep theirs.
    void clear();
    std::size_t cached_count() const;

private:
    struct Resolved {
        std::filesystem::path file;     // set for a file
        std::string generated;          // set for a generated sound
        std::string error;              // set when neither
    };
    Resolved resolve(std::string_view reference) const;

    std::filesystem::path content_dir_;
    mutable std::mutex mutex_;
    std::map<std::string, AudioClipPtr, std::less<>> cache_;  // nullptr: known bad
};

}  // namespace afus
