// FontLibrary internals shared by the text module's .cpp files only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/font_library.h"

namespace afus {

struct LoadedFont {
    std::string path;
    std::string family;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    // Shaping runs at the font's own units (scale = units per em) and callers
    // scale by pixel size / upem, so one hb_font serves every size.
    hb_font_t* font = nullptr;
    unsigned units_per_em = 1000;
    hb_font_extents_t extents{};  // font units

    // Opened on first rasterisation. FreeType faces hold one current size, so
    // the atlas sets it before each new glyph.
    FT_Face ft_face = nullptr;
    bool ft_failed = false;
    bool ft_warned = false;
    FT_F26Dot6 ft_char_size = 0;
};

struct FontLibrary::Impl {
    FontSearchList search;
    std::vector<LoadedFont> fonts;
    std::unordered_map<std::string, int> index_by_path;
    bool default_chain_built = false;
    FontChain default_chain;
    // Content folder, then font name: looked up by string_view, so asking for
    // a label's chain every frame builds no key.
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
    StringMap<StringMap<FontChain>> asset_chains;

    FT_Library freetype = nullptr;
    hb_buffer_t* buffer = nullptr;  // reused by every shape_text call
    bool warned_empty_chain = false;

    ~Impl();
    const LoadedFont* font(int index) const {
        return index >= 0 && index < static_cast<int>(fonts.size()) ? &fonts[static_cast<std::size_t>(index)] : nullptr;
    }
    // Null (after one warning per font) when FreeType cannot open the file.
    FT_Face freetype_face(int index);
};

}  // namespace afus
