// Fonts for interface text: loading font files and building fallback chains.
//
// A FontLibrary owns every font it has loaded; fonts are named by a small index
// (stable for the library's lifetime) so shaped text and atlas keys stay cheap.
// A FontChain is an ordered list of such indices: a character is drawn with the
// first font of the chain that has a glyph for it.
//
// The default chain is found by path, no font service needed: an Arabic font
// (Noto Sans Arabic or Noto Naskh Arabic), a Latin font (Noto Sans), then
// DejaVu Sans, which covers both scripts, as the last resort. Arabic-only fonts
// have no Latin letters, hence the chain. Roles with no installed font are
// named in one warning and skipped.
//
// Single-threaded: use a library from one thread (the main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace afus {

struct FontChain {
    std::vector<int> fonts;  // FontLibrary indices, first choice first

    bool empty() const { return fonts.empty(); }
    bool operator==(const FontChain&) const = default;
};

// Candidate paths per role of the default chain; each role takes the first
// path that names a readable font file.
struct FontSearchList {
    std::vector<std::string> arabic;
    std::vector<std::string> latin;
    std::vector<std::string> last_resort;
};

// Debian (fonts-noto-core, fonts-dejavu-core) and Android system font paths.
FontSearchList default_font_search_list();

// Vertical metrics in pixels, y up: descender is negative.
struct FontLineMetrics {
    float ascender = 0;
    float descender = 0;
    float line_gap = 0;
};

class FontLibrary {
public:
    FontLibrary();
    explicit FontLibrary(FontSearchList search_list);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // ---------------------------------------------------------------- loading
    // Loads a font file once; a second call with the same path returns the same
    // index. A missing or unreadable file logs one error naming it.
    std::optional<int> load_font_file(const std::string& path);

    // ---------------------------------------------------------------- chains
    // Built on first use from the search list; may be empty when no font at all
    // is installed (text then shapes to nothing).
    const FontChain& default_chain();
    // The font file first, then the default chain. A file that cannot be loaded
    // logs one error and gives the default chain.
    FontChain chain_with_font_file(const std::string& path);
    // A font as scene files name it ("Arial.ttf", "asset:fonts/Title.ttf"):
    // a font file under content_dir goes first, then the default chain. A name
    // that is no file there (scenes name fonts this build does not ship) gives
    // the default chain without complaint; a name reaching outside content_dir
    // logs one warning. Results are remembered per name; the reference stays
    // valid for the library's lifetime.
    const FontChain& chain_for_font_asset(std::string_view name, const std::string& content_dir);

    // ---------------------------------------------------------------- queries
    int font_count() const;
    bool is_valid_font(int font) const;
    const std::string& font_path(int font) const;         // "" for a bad index
    const std::string& font_family_name(int font) const;  // "" for a bad index
    // The font's own glyph for a character before shaping (its isolated form),
    // or nothing when the font has none.
    std::optional<std::uint32_t> nominal_glyph(int font, char32_t character) const;
    bool has_character(int font, char32_t character) const { return nominal_glyph(font, character).has_value(); }
    FontLineMetrics line_metrics(int font, float pixel_size) const;

    // Module internals (font_library_local.h); not for callers outside text/.
    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace afus
