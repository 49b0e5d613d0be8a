// Shared by the text tests: one font library (the installed default chain) and
// the two messages the game types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"

namespace afus::text_test {

inline constexpr std::string_view kArabicSentence = "هذه جُمجُمة حيوان، لا شيء مهم هنا.";
inline constexpr std::string_view kEnglishSentence = "This is an animal skull. Nothing important here.";

inline FontLibrary& fonts() {
    static FontLibrary library;
    return library;
}

inline const FontChain& default_chain() { return fonts().default_chain(); }

inline ShapedText shape(std::string_view text, TextLayoutOptions options = {}) {
    return shape_text(fonts(), default_chain(), text, options);
}

inline bool is_arabic_font(int font) {
    return fonts().font_family_name(font).find("Arabic") != std::string::npos;
}

// The glyphs drawn for the character at this byte offset, in visual order.
inline std::vector<PositionedGlyph> glyphs_at(const ShapedText& text, std::size_t byte_offset) {
    std::vector<PositionedGlyph> found;
    for (const PositionedGlyph& g : text.glyphs)
        if (g.cluster == byte_offset) found.push_back(g);
    return found;
}

}  // namespace afus::text_test
