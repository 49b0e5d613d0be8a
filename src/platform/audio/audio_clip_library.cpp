/*
 * Turns a textual reference into a clip in two steps: resolve() chooses between a generated sound
 * and a file, then load() fetches the clip and caches the outcome under the exact text it was
 * given. resolve() takes no lock itself; load() and exists() call it with mutex_ held, and since
 * that mutex is not recursive, resolve() must not call back into them. Changing the content folder
 * empties the cache, because the same reference may then name another file.
 */
#include "platform/audio/audio_clip_library.h"

#include <optional>

#include "platform/audio/generated_sounds.h"
#include "platform/core/content.h"
#include "platform/core/log.h"

namespace afus {

namespace {

constexpr std::string_view kAssetPrefix = "asset:";
constexpr std::string_view kGeneratedPrefix = "generated:";

// A relative path that stays inside its root: no "..", no root name.
bool stays_inside(const std::filesystem::path& p) {
    // Expects a path that is already lexically normal: "a/../b" arrives as "b", so a ".." still
    // present really climbs out.
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// The existing regular file root/rel, unless a link leads it out of root.
std::optional<std::filesystem::path> file_under(const std::filesystem::path& root, const std::filesystem::path& rel) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made canonical, so links are followed before the two are compared.
    const fs::path canonical_root = fs::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path full = fs::weakly_canonical(canonical_root / rel, ec);
    if (ec || !fs::is_regular_file(full, ec)) return std::nullopt;
    auto f = full.begin();
    // Compared part by part, not as text, so that /data/content-old does not pass as lying under
    // /data/content.
    for (auto r = canonical_root.begin(); r != canonical_root.end(); ++r, ++f) {
        if (f == full.end() || *r != *f) return std::nullopt;
    }
    return full;
}

std::string known_names() {
    std::string s;
    for (const GeneratedSoundInfo& info : generated_sounds()) {
        if (!s.empty()) s += ", ";
        s += info.name;
    }
    return s;
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {}

void AudioClipLibrary::set_content_dir(std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    content_dir_ = std::move(dir);
    cache_.clear();
}

AudioClipLibrary::Resolved AudioClipLibrary::resolve(std::string_view reference) const {
    Resolved r;
    if (reference.starts_with(kGeneratedPrefix)) {
        std::string_view name = reference.substr(kGeneratedPrefix.size());
        // This branch returns either way, so an unknown generated name never falls through to the
        // file search.
        if (generated_clip(name)) {
            r.generated = name;
        } else {
            const std::string known = known_names();
            r.error = "no generated sound named \"" + std::string(name) + "\" (" +
                      (known.empty() ? "no sound recipes under " + content_root() + "/sounds" : "known: " + known) + ")";
        }
        return r;
    }
    std::string_view path_text = reference.starts_with(kAssetPrefix) ? reference.substr(kAssetPrefix.size()) : reference;
    const std::filesystem::path rel = std::filesystem::path(std::string(path_text)).lexically_normal();
    if (!stays_inside(rel)) {
        r.error = "asset paths must stay inside the content folder";
        return r;
    }
    const std::filesystem::path root = content_dir_.empty() ? std::filesystem::path(content_root()) : content_dir_;
    if (auto file = file_under(root, rel)) {
        r.file = *file;
        return r;
    }
    // "sounds/door" tries door.wav, then door.ogg. A reference that has an extension gets no such
    // search, so a missing door.wav does not find door.ogg.
    if (!rel.has_extension()) {
        for (const char* ext : {".wav", ".ogg"}) {
            std::filesystem::path candidate = rel;
            candidate += ext;
            if (auto file = file_under(root, candidate)) {
                r.file = *file;
                return r;
            }
        }
    }
    // The folder and extension are dropped here: "sounds/door.wav" looks for the generated sound
    // "door".
    const std::string stem = rel.stem().string();
    if (generated_clip(stem)) {
        r.generated = stem;
        return r;
    }
    r.error = "no such file under " + root.generic_string() + " and no generated sound named \"" + stem + "\"";
    return r;
}

AudioClipPtr AudioClipLibrary::load(std::string_view reference) {
    if (reference.empty()) return nullptr;
    // Held through decoding too, so two threads asking for the same clip decode it once, and other
    // callers wait meanwhile.
    std::lock_guard lock(mutex_);
    // The key is the reference as written, so "asset:a.wav" and "a.wav" are separate entries. A
    // hit may be nullptr, which marks an earlier failure.
    if (auto it = cache_.find(reference); it != cache_.end()) return it->second;

    AudioClipPtr clip;
    Resolved r = resolve(reference);
    if (!r.generated.empty()) {
        clip = generated_clip_shared(r.generated);
    } else if (!r.file.empty()) {
        clip = load_clip_file(r.file, std::string(reference));  // logs its own error
    } else {
        log_error("audio: " + std::string(reference) + ": " + r.error);
    }
    cache_.emplace(std::string(reference), clip);
    return clip;
}

bool AudioClipLibrary::exists(std::string_view reference) const {
    if (reference.empty()) return false;
    std::lock_guard lock(mutex_);
    // Resolves afresh without using the cache or decoding a file, so a damaged file still counts
    // as existing.
    return resolve(reference).error.empty();
}

void AudioClipLibrary::clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

std::size_t AudioClipLibrary::cached_count() const {
    std::lock_guard lock(mutex_);
    // Includes remembered failures, not just usable clips.
    return cache_.size();
}

}  // namespace afus
