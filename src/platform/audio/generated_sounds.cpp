// The generated sounds: one recipe file each under the content folder's
// sounds/, read on first use, rendered on first play, kept for the life of
// the program (raw clip pointers stay valid).
#include "platform/audio/generated_sounds.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/sound_recipe.h"
#include "platform/core/content.h"
#include "platform/core/log.h"

namespace afus {

namespace {

constexpr std::string_view kRecipeSuffix = ".sound.json";
constexpr std::size_t kMaxRecipeBytes = 1u << 20;  // a recipe is a page of text

struct Sound {
    std::string name;
    SoundRecipe recipe;
    std::once_flag made;
    AudioClipPtr clip;
};

// The sounds of one content folder, read once. A bad recipe is logged once
// and its sound left out; the others still play.
struct SoundTable {
    std::vector<std::unique_ptr<Sound>> sounds;  // by name
    std::vector<GeneratedSoundInfo> infos;

    explicit SoundTable(const std::string& root) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(root) / "sounds";
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            if (file.size() > kRecipeSuffix.size() && file.ends_with(kRecipeSuffix))
                names.push_back(file.substr(0, file.size() - kRecipeSuffix.size()));
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string label = "sounds/" + name + std::string(kRecipeSuffix);
            FileText file = read_data_file((folder / (name + std::string(kRecipeSuffix))).string(), kMaxRecipeBytes);
            if (!file.text) {
                log_error("audio: " + label + ": " + file.error);
                continue;
            }
            std::string error;
            std::optional<SoundRecipe> recipe = parse_sound_recipe(*file.text, label, error);
            if (!recipe) {
                log_error("audio: " + error);
                continue;
            }
            auto sound = std::make_unique<Sound>();
            sound->name = name;
            sound->recipe = std::move(*recipe);
            sounds.push_back(std::move(sound));
        }
        for (const auto& s : sounds) infos.push_back({s->name, s->recipe.loop != SoundRecipe::Loop::None});
    }

    Sound* find(std::string_view name) {
        for (const auto& s : sounds)
            if (s->name == name) return s.get();
        return nullptr;
    }
};

// Keyed by content folder, so a test or a --content run that points
// elsewhere gets that folder's sounds. Tables are never dropped: clips and
// names handed out stay valid.
SoundTable& table() {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SoundTable>> tables;
    std::lock_guard lock(mutex);
    auto& t = tables[content_root()];
    if (!t) t = std::make_unique<SoundTable>(content_root());
    return *t;
}

}  // namespace

std::span<const GeneratedSoundInfo> generated_sounds() { return table().infos; }

AudioClipPtr generated_clip_shared(std::string_view name) {
    Sound* sound = table().find(name);
    if (!sound) return nullptr;
    std::call_once(sound->made, [sound] {
        sound->clip = AudioClip::create(sound->name, sound->recipe.channels == 2 ? 2 : 1, kSynthRate,
                                        render_sound(sound->recipe));
    });
    return sound->clip;
}

const AudioClip* generated_clip(std::string_view name) { return generated_clip_shared(name).get(); }

}  // namespace afus
