// Stage 2 of text layout: the Unicode bidirectional algorithm (FriBidi) for
// a paragraph's embedding levels, and the visual order of a line's pieces.
#include <algorithm>

#include "platform/text/text_layout_local.h"

namespace afus::text_detail {

void find_levels(Paragraph& p, TextDirection direction, bool previous_right_to_left) {
    const std::uint32_t n = p.size;
    p.bidi_types.assign(n, 0);
    p.bracket_types.assign(n, 0);
    p.levels.assign(n, 0);
    FriBidiParType base = FRIBIDI_PAR_LTR;
    switch (direction) {
        case TextDirection::Auto: base = previous_right_to_left ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR; break;
        case TextDirection::LeftToRight: base = FRIBIDI_PAR_LTR; break;
        case TextDirection::RightToLeft: base = FRIBIDI_PAR_RTL; break;
    }
    if (n > 0) {
        fribidi_get_bidi_types(p.text, static_cast<FriBidiStrIndex>(n), p.bidi_types.data());
        fribidi_get_bracket_types(p.text, static_cast<FriBidiStrIndex>(n), p.bidi_types.data(), p.bracket_types.data());
        if (fribidi_get_par_embedding_levels_ex(p.bidi_types.data(), p.bracket_types.data(),
                                                static_cast<FriBidiStrIndex>(n), &base, p.levels.data()) == 0) {
            // Only fails on allocation; left-to-right is a usable answer.
            std::fill(p.levels.begin(), p.levels.end(), FriBidiLevel{0});
            base = FRIBIDI_PAR_LTR;
        }
    } else if (base == FRIBIDI_PAR_WRTL) {
        base = FRIBIDI_PAR_RTL;
    }
    p.right_to_left = FRIBIDI_IS_RTL(base);
}

// From the highest level down to the lowest odd one, reverse every stretch
// at that level or above.
void reorder_pieces(std::vector<Piece>& pieces) {
    if (pieces.empty()) return;
    int highest = 0, lowest_odd = 1000;
    for (const Piece& p : pieces) {
        highest = std::max(highest, int{p.level});
        if (p.level % 2 == 1) lowest_odd = std::min(lowest_odd, int{p.level});
    }
    if (lowest_odd == 1000) return;
    for (int level = highest; level >= lowest_odd; --level) {
        std::size_t i = 0;
        while (i < pieces.size()) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

}  // namespace afus::text_detail
