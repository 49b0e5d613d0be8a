/*
 * Loads font files into HarfBuzz objects, opens their FreeType faces on demand and builds ordered
 * lists of fonts to try. load_font_file() is the one place that appends to Impl::fonts, and the
 * position it returns serves as the index in chains, queries and freetype_face(). default_chain()
 * runs it over the search list once; the other chain builders start from a copy of that result and
 * put one more font in front. Fonts stay loaded until Impl is destroyed, which is what keeps the
 * indices good.
 */
#include "platform/text/font_library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/text/font_library_local.h"

#include <hb-ot.h>

namespace afus {
namespace {

// HarfBuzz returns the full length of the name and sets size to the bytes it wrote, so the smaller
// of the two is what the buffer holds. A name longer than the buffer is cut to 255 bytes plus the
// terminator; a font with no family name gives "".
std::string read_family_name(hb_face_t* face) {
    char name[256];
    unsigned size = sizeof(name);
    unsigned length = hb_ot_name_get_utf8(face, HB_OT_NAME_ID_FONT_FAMILY, HB_LANGUAGE_INVALID, &size, name);
    return std::string(name, size < length ? size : length);
}

// The error_code overload turns a failed lookup, such as a folder that may not be read, into false
// instead of an exception.
bool is_regular_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FontSearchList default_font_search_list() {
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    const std::string noto_otf = "/usr/share/fonts/opentype/noto/";
    const std::string android = "/system/fonts/";
    FontSearchList list;
    list.arabic = {noto + "NotoSansArabic-Regular.ttf", noto + "NotoNaskhArabic-Regular.ttf",
                   noto_otf + "NotoSansArabic-Regular.ttf", noto_otf + "NotoNaskhArabic-Regular.ttf",
                   android + "NotoSansArabic-Regular.ttf", android + "NotoNaskhArabic-Regular.ttf"};
    list.latin = {noto + "NotoSans-Regular.ttf", noto_otf + "NotoSans-Regular.ttf",
                  android + "NotoSans-Regular.ttf", android + "Roboto-Regular.ttf"};
    list.last_resort = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans.ttf", android + "DroidSans.ttf"};
    return list;
}

// ---------------------------------------------------------------- Impl

FontLibrary::Impl::~Impl() {
    // LoadedFont has no destructor of its own, so the vector can move its raw handles about freely
    // and they are released only here. Faces must go before FT_Done_FreeType, which destroys the
    // faces still open in the library and would leave these pointers dangling.
    for (LoadedFont& f : fonts) {
        if (f.ft_face) FT_Done_Face(f.ft_face);
        hb_font_destroy(f.font);
        hb_face_destroy(f.face);
        hb_blob_destroy(f.blob);
    }
    if (buffer) hb_buffer_destroy(buffer);
    if (freetype) FT_Done_FreeType(freetype);
}

FT_Face FontLibrary::Impl::freetype_face(int index) {
    if (index < 0 || index >= static_cast<int>(fonts.size())) return nullptr;
    LoadedFont& f = fonts[static_cast<std::size_t>(index)];
    // A failure is remembered as well as a success, so a broken font is opened and logged once,
    // not once per glyph.
    if (f.ft_face || f.ft_failed) return f.ft_face;
    // The FreeType library starts with the first face asked for. If it cannot start, only this
    // font is marked failed; another font makes its own attempt.
    if (!freetype && FT_Init_FreeType(&freetype) != 0) {
        freetype = nullptr;
        f.ft_failed = true;
        log_error("text: FreeType could not start; glyphs will not be drawn");
        return nullptr;
    }
    // Face 0 matches the face index given to hb_face_create, so glyph numbers from shaping mean
    // the same glyphs here.
    if (FT_New_Face(freetype, f.path.c_str(), 0, &f.ft_face) != 0) {
        f.ft_face = nullptr;
        f.ft_failed = true;
        log_error("text: " + f.path + ": FreeType cannot read the font; its glyphs will not be drawn");
    }
    return f.ft_face;
}

// ---------------------------------------------------------------- FontLibrary

FontLibrary::FontLibrary() : FontLibrary(default_font_search_list()) {}

FontLibrary::FontLibrary(FontSearchList search_list) : impl_(std::make_unique<Impl>()) {
    impl_->search = std::move(search_list);
    impl_->buffer = hb_buffer_create();
}

FontLibrary::~FontLibrary() = default;

std::optional<int> FontLibrary::load_font_file(const std::string& path) {
    // Keyed by the exact path text: two spellings of one file load as two fonts. Failures are not
    // stored, so asking again for a bad path checks the disk and logs again.
    if (auto found = impl_->index_by_path.find(path); found != impl_->index_by_path.end()) return found->second;
    if (!is_regular_file(path)) {
        log_error("text: " + path + ": font file not found");
        return std::nullopt;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        log_error("text: " + path + ": font file cannot be read");
        return std::nullopt;
    }
    // The face takes its own reference to the blob. The one held here is kept in LoadedFont, or
    // given back below if the face is refused.
    hb_face_t* face = hb_face_create(blob, 0);
    // HarfBuzz accepts any bytes as a face; a face without glyphs is not a font.
    if (hb_face_get_glyph_count(face) == 0) {
        log_error("text: " + path + ": not a font file (no glyphs in its first face)");
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        return std::nullopt;
    }
    LoadedFont f;
    f.path = path;
    f.blob = blob;
    f.face = face;
    f.font = hb_font_create(face);
    f.units_per_em = hb_face_get_upem(face);
    // line_metrics() divides by this, so it must not be zero.
    if (f.units_per_em == 0) f.units_per_em = 1000;
    hb_font_set_scale(f.font, static_cast<int>(f.units_per_em), static_cast<int>(f.units_per_em));
    hb_font_get_h_extents(f.font, &f.extents);
    f.family = read_family_name(face);
    const int index = static_cast<int>(impl_->fonts.size());
    impl_->fonts.push_back(std::move(f));
    impl_->index_by_path.emplace(path, index);
    return index;
}

const FontChain& FontLibrary::default_chain() {
    Impl& s = *impl_;
    if (s.default_chain_built) return s.default_chain;
    // Set before the search, so the disk is walked once even when nothing is found. A font
    // installed while the program runs is not picked up.
    s.default_chain_built = true;

    struct Role {
        const char* name;
        const std::vector<std::string>* paths;
    };
    const Role roles[] = {{"Arabic", &s.search.arabic}, {"Latin", &s.search.latin},
                          {"last-resort", &s.search.last_resort}};
    std::string missing;
    for (const Role& role : roles) {
        bool found = false;
        for (const std::string& path : *role.paths) {
            // Checked first because load_font_file() logs an error for an absent file, and absent
            // candidates are normal here. A file that exists but is no font does log, and the next
            // candidate is tried.
            if (!is_regular_file(path)) continue;
            if (std::optional<int> index = load_font_file(path)) {
                // Two roles may name the same file. The second one counts as found but adds no
                // duplicate to the chain.
                bool already = false;
                for (int f : s.default_chain.fonts) already = already || f == *index;
                if (!already) s.default_chain.fonts.push_back(*index);
                found = true;
                break;
            }
        }
        if (!found) missing += missing.empty() ? role.name : std::string(", ") + role.name;
    }
    if (!missing.empty()) {
        std::string line = "text: no installed font for the " + missing + " part of the default font chain";
        line += s.default_chain.empty() ? "; text will not be drawn" : "; using the fonts that exist";
        line += " (install fonts-noto-core and fonts-dejavu-core)";
        log_warning(line);
    }
    return s.default_chain;
}

FontChain FontLibrary::chain_with_font_file(const std::string& path) {
    FontChain chain = default_chain();
    if (std::optional<int> index = load_font_file(path)) {
        // Removing the index first moves a font already in the chain instead of listing it twice:
        // {0, 1, 2} with font 2 becomes {2, 0, 1}, while a new font 3 gives {3, 0, 1, 2}.
        std::erase(chain.fonts, *index);
        chain.fonts.insert(chain.fonts.begin(), *index);
    }
    return chain;
}

const FontChain& FontLibrary::chain_for_font_asset(std::string_view name, const std::string& content_dir) {
    // The iterator stays in use until the final emplace, so nothing called in between may add to
    // asset_chains. Unordered maps do not move their elements when they grow, which keeps returned
    // references good.
    auto folder = impl_->asset_chains.find(std::string_view(content_dir));
    if (folder == impl_->asset_chains.end()) folder = impl_->asset_chains.emplace(content_dir, Impl::StringMap<FontChain>{}).first;
    // The key is the name as given, prefix included. Storing the outcome also limits the warning
    // below to once per name and folder.
    if (auto found = folder->second.find(name); found != folder->second.end()) return found->second;

    namespace fs = std::filesystem;
    std::string_view relative = name;
    if (relative.starts_with("asset:")) relative.remove_prefix(6);
    FontChain chain = default_chain();
    if (!relative.empty() && !content_dir.empty()) {
        fs::path root = fs::path(content_dir).lexically_normal();
        // A trailing slash leaves an empty last element in the path, which would not match the
        // candidate's element at that place.
        if (root.has_parent_path() && root.filename().empty()) root = root.parent_path();  // "content/" -> "content"
        const fs::path candidate = (root / fs::path(relative)).lexically_normal();
        // Compares whole path elements, not characters. With root "content", "fonts/Title.ttf"
        // becomes content/fonts/Title.ttf and the whole root matches; "../content2/a.ttf" becomes
        // content2/a.ttf and differs at the first element. An absolute name replaces the root when
        // joined, hence the separate is_relative() test.
        const auto [root_end, unused] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
        (void)unused;
        const bool inside = fs::path(relative).is_relative() && root_end == root.end() && candidate != root;
        if (!inside) {
            log_warning("text: font \"" + std::string(name) + "\" is outside the content folder " + content_dir +
                        "; using the default fonts");
        } else if (is_regular_file(candidate.string())) {
            chain = chain_with_font_file(candidate.string());
        }
    }
    return folder->second.emplace(std::string(name), std::move(chain)).first->second;
}

int FontLibrary::font_count() const { return static_cast<int>(impl_->fonts.size()); }

bool FontLibrary::is_valid_font(int font) const { return impl_->font(font) != nullptr; }

// The string lives inside the fonts vector, so the reference may dangle after another font is
// loaded; copy it to keep it.
const std::string& FontLibrary::font_path(int font) const {
    static const std::string none;
    const LoadedFont* f = impl_->font(font);
    return f ? f->path : none;
}

const std::string& FontLibrary::font_family_name(int font) const {
    static const std::string none;
    const LoadedFont* f = impl_->font(font);
    return f ? f->family : none;
}

std::optional<std::uint32_t> FontLibrary::nominal_glyph(int font, char32_t character) const {
    const LoadedFont* f = impl_->font(font);
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph box, so it counts as having no glyph.
    if (!f || !hb_font_get_nominal_glyph(f->font, character, &glyph) || glyph == 0) return std::nullopt;
    return glyph;
}

FontLineMetrics FontLibrary::line_metrics(int font, float pixel_size) const {
    const LoadedFont* f = impl_->font(font);
    if (!f) return {};
    // With 1000 units per em and 20 pixels the scale is 0.02, so an ascender of 800 units becomes
    // 16 pixels.
    const float scale = pixel_size / static_cast<float>(f->units_per_em);
    return {static_cast<float>(f->extents.ascender) * scale, static_cast<float>(f->extents.descender) * scale,
            static_cast<float>(f->extents.line_gap) * scale};
}

}  // namespace afus
