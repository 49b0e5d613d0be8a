// Every key the game keeps in the preferences store, in one place, so that no
// component spells a key twice and a save written by one version loads in the
// next. The key texts are stored data: never "tidy" them (the z key's digit
// run really is one digit shorter than the x and y keys').
//
// Index: fixed keys and their defaults, key families and the position text,
// the table of every key form (what `afus prefs list` shows and who owns it),
// flushing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/prefs/prefs.h"

namespace afus::progress_keys {

// ---------------------------------------------------------------- fixed keys
// Player position saved at the last save point (floats; all three or none).
inline constexpr std::string_view player_x = "xn9m21222451299ry";
inline constexpr std::string_view player_y = "yn9m21222451299ry";
inline constexpr std::string_view player_z = "zn9m2122251299ry";
// Ours: the scene (build-list name) whose save point wrote the position, so a
// position saved in one level is not applied to the first start of another.
inline constexpr std::string_view player_scene = "SavePlayerScene";

inline constexpr std::string_view lives = "MyInt";  // int, lives left
inline constexpr int lives_default = 3;
inline constexpr std::string_view video_seen = "ObjectHidden";  // int, 1 = the one-time video ended
inline constexpr std::string_view fireball_count = "JOZZZZ_Count";  // int; default: the shooter's own count
inline constexpr std::string_view banner_hide_until = "BannerHideUntil";  // string, 100 ns ticks
inline constexpr std::string_view tag_audio_enabled = "TagAudioEnabled";
inline constexpr int tag_audio_enabled_default = 1;
inline constexpr std::string_view button_size = "ButtonSize";
inline constexpr float button_size_default = 1.0f;
inline constexpr std::string_view render_texture_quality = "RenderTextureQuality";
inline constexpr int render_texture_quality_default = 3;
inline constexpr std::string_view language = "language";  // 0 Arabic, 1 English
inline constexpr int language_default = 0;
inline constexpr std::string_view music_enabled = "MusicEnabled";
inline constexpr int music_enabled_default = 1;
inline constexpr std::string_view music_volume = "MusicVolume";
inline constexpr float music_volume_default = 0.75f;

// ---------------------------------------------------------------- key families
// One key per object; the value is int 1 once used, collected or broken.
inline constexpr std::string_view save_point_prefix = "SavePoint_";
inline constexpr std::string_view coin_prefix = "coin_";
inline constexpr std::string_view barrel_prefix = "barrel_";

// "(x, y, z)", each coordinate fixed-point with exactly two decimals, a point,
// no group separators, "-" only for values that print as nonzero: -0.0 and
// -0.004 both give "0.00", so a coin whose transform picked up a negative
// zero keeps its key. Halves round on the float's exact binary value (0.125
// gives "0.12"; 2.675f is really 2.67499995 and gives "2.67"), the same on
// every machine and in every locale.
std::string position_text(Vec3 position);
void append_position_text(std::string& out, Vec3 position);

// Save-point id: object name + "_" + position text.
std::string save_point_id(std::string_view object_name, Vec3 position);
std::string save_point_key(std::string_view save_point_id);  // "SavePoint_" + id
std::string coin_key(Vec3 position);                          // "coin_" + position text
std::string barrel_key(std::string_view object_name);         // "barrel_" + name

// ---------------------------------------------------------------- the table
enum class Flush {
    AtOnce,         // the writer flushes right after the write
    ByFollowingKey, // written just before another key whose flush carries it
    Batch,          // one flush after a batch of keys of the family
    WhenSettled,    // the writer flushes once the value rests (a slider let go) or its screen closes
    None,           // reaches the device at the next flush by anyone, or at exit
};

struct KeyForm {
    std::string_view key;  // the key, or the prefix of a family
    bool family;           // one key per object: key + the object's part
    PrefsType type;
    std::string_view when_absent;
    std::string_view meaning;
    std::string_view written_by;
    std::string_view read_by;
    Flush flush;
    bool ours;  // added by this game's own code, beyond the original list
};

inline constexpr std::array<KeyForm, 17> key_forms{{
    {save_point_prefix, true, PrefsType::Int, "0", "1 = save point used; hidden in every later run",
     "SavePoint on entry", "SavePoint on start", Flush::AtOnce, false},
    {player_x, false, PrefsType::Float, "no saved position", "x of the position saved at the last save point",
     "SavePlayer.SavePosition", "SavePlayer on start", Flush::ByFollowingKey, false},
    {player_y, false, PrefsType::Float, "no saved position", "y of that position", "SavePlayer.SavePosition",
     "SavePlayer on start", Flush::ByFollowingKey, false},
    {player_z, false, PrefsType::Float, "no saved position", "z of that position", "SavePlayer.SavePosition",
     "SavePlayer on start", Flush::ByFollowingKey, false},
    {player_scene, false, PrefsType::String, "the position applies to every scene",
     "scene whose save point wrote the position", "SavePlayer.SavePosition", "SavePlayer on start",
     Flush::ByFollowingKey, true},
    {coin_prefix, true, PrefsType::Int, "0", "1 = coin collected and saved", "CoinManager.SaveCollectedCoins",
     "Coin on start; CoinManager.IsCoinAlreadyCollected", Flush::Batch, false},
    {barrel_prefix, true, PrefsType::Int, "0", "1 = barrel broken and saved", "barmillll.SaveAndDestroy",
     "barmillll on start", Flush::AtOnce, false},
    {lives, false, PrefsType::Int, "3", "lives left", "Sihaaa when the count changed", "Sihaaa on start",
     Flush::AtOnce, false},
    {video_seen, false, PrefsType::Int, "0", "1 = the one-time video played to its end", "debouuuuu at the end",
     "debouuuuu on start", Flush::AtOnce, false},
    {fireball_count, false, PrefsType::Int, "the shooter's starting count", "fireball ammunition",
     "PlayerAttack3D after each shot and in a \"SAVE\" volume", "PlayerAttack3D on start", Flush::AtOnce, false},
    {banner_hide_until, false, PrefsType::String, "banner not held back",
     "end of the banner pause, 100 ns ticks since 0001-01-01 UTC", "BannerAdManager.HideBannerTemporarily",
     "BannerAdManager.CheckIfShouldHide", Flush::AtOnce, false},
    {tag_audio_enabled, false, PrefsType::Int, "1", "1 = muted-tag sources play",
     "TaggedAudioController.SetAudioEnabled",
     "TaggedAudioController on start; each frame when it has no toggle of its own", Flush::AtOnce, false},
    {button_size, false, PrefsType::Float, "1.0", "scale of the on-screen buttons",
     "UIButtonSizeManager.OnSizeChanged", "UIButtonSizeManager, UIButtonSizeApplier on start", Flush::None,
     false},
    {render_texture_quality, false, PrefsType::Int, "3", "render-texture quality level 0..5",
     "RenderTextureQualityManager.ApplyQualitySetting", "RenderTextureQualityManager, ApplyRenderTextureQuality",
     Flush::AtOnce, false},
    {language, false, PrefsType::Int, "0", "text language: 0 Arabic, 1 English", "LanguageSettings.SetLanguage",
     "LanguageSettings, once per process", Flush::AtOnce, false},
    {music_enabled, false, PrefsType::Int, "1", "1 = music plays", "SoundSettings.OnToggleChanged",
     "SoundSettings on start; MusicLoader each frame", Flush::AtOnce, false},
    {music_volume, false, PrefsType::Float, "0.75", "music volume 0..1", "SoundSettings.OnVolumeChanged",
     "SoundSettings on start; MusicLoader each frame", Flush::WhenSettled, false},
}};

// The form a stored key belongs to (a family by its prefix); null for a key
// the game does not know.
const KeyForm* find_key_form(std::string_view key);

// ---------------------------------------------------------------- flushing
// Makes the pending progress permanent through the store's atomic write. On
// failure the store has logged one line with the reason and kept every value
// in memory (the next flush tries again); the game goes on either way.
bool flush_progress();

}  // namespace afus::progress_keys
