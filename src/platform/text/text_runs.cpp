// Stages 3 to 5 of text layout: a script and a font for each character, runs
// of characters that share level, script and font, and HarfBuzz shaping of
// each run (Arabic joining, ligatures, mark placement).
#include "platform/text/text_layout_local.h"

namespace afus::text_detail {
namespace {

bool is_real_script(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

int first_bit(std::uint64_t mask) { return mask == 0 ? -1 : __builtin_ctzll(mask); }

hb_language_t language_for(hb_script_t script) {
    static const hb_language_t arabic = hb_language_from_string("ar", -1);
    return script == HB_SCRIPT_ARABIC ? arabic : HB_LANGUAGE_INVALID;
}

}  // namespace

// Spaces, punctuation and marks take the script of the text around them,
// so "هذه جُمجُمة" stays one Arabic run.
void find_scripts(Paragraph& p) {
    const std::uint32_t n = p.size;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    p.scripts.assign(n, HB_SCRIPT_COMMON);
    p.neutral.assign(n, false);
    hb_script_t current = HB_SCRIPT_INVALID;
    hb_script_t first_real = HB_SCRIPT_INVALID;
    for (std::uint32_t i = 0; i < n; ++i) {
        const hb_script_t s = hb_unicode_script(unicode, p.text[i]);
        if (is_real_script(s)) {
            current = s;
            if (first_real == HB_SCRIPT_INVALID) first_real = s;
            p.scripts[i] = s;
        } else {
            p.neutral[i] = true;
            p.scripts[i] = current;
        }
    }
    if (first_real == HB_SCRIPT_INVALID) first_real = HB_SCRIPT_COMMON;
    for (std::uint32_t i = 0; i < n && p.scripts[i] == HB_SCRIPT_INVALID; ++i) p.scripts[i] = first_real;
}

// Letters take the first font of the chain that has them; neutral characters
// stay with the font next to them when it has them, so runs do not break at
// every space.
void choose_fonts(Paragraph& p) {
    const std::uint32_t n = p.size;
    const std::uint64_t* cover = p.coverage;
    p.slots.assign(n, -1);
    p.next_strong_slot.assign(n + 1, -1);
    for (std::uint32_t i = 0; i < n; ++i)
        if (!p.neutral[i]) p.slots[i] = first_bit(cover[i]);
    for (std::uint32_t i = n; i-- > 0;) p.next_strong_slot[i] = p.neutral[i] ? p.next_strong_slot[i + 1] : p.slots[i];
    for (std::uint32_t i = 0; i < n; ++i) {
        if (p.slots[i] >= 0) continue;
        const std::uint64_t mask = cover[i];
        const bool any = mask == 0;  // an ignorable character: any font will do
        const int previous = i > 0 ? p.slots[i - 1] : -1;
        const int next = p.next_strong_slot[i + 1];
        if (previous >= 0 && (any || (mask >> previous) & 1)) {
            p.slots[i] = previous;
        } else if (next >= 0 && (any || (mask >> next) & 1)) {
            p.slots[i] = next;
        } else if (!any) {
            p.slots[i] = first_bit(mask);
        } else {
            p.slots[i] = previous >= 0 ? previous : 0;
        }
    }
}

void itemise_runs(Paragraph& p) {
    p.runs.clear();
    for (std::uint32_t i = 0; i < p.size; ++i) {
        if (p.runs.empty() || p.runs.back().level != p.levels[i] || p.runs.back().script != p.scripts[i] ||
            p.runs.back().chain_slot != p.slots[i]) {
            Run run;
            run.start = i;
            run.chain_slot = p.slots[i];
            run.script = p.scripts[i];
            run.level = p.levels[i];
            p.runs.push_back(run);
        }
        p.runs.back().end = i + 1;
    }
}

void shape_runs(Paragraph& p, hb_buffer_t* buffer, const std::vector<ChainFont>& chain, float pixel_size) {
    const std::uint32_t n = p.size;
    p.run_glyphs.clear();
    p.advances.assign(n, 0.0f);
    for (Run& run : p.runs) {
        const LoadedFont& font = *chain[static_cast<std::size_t>(run.chain_slot)].font;
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.script);
        hb_buffer_set_language(buffer, language_for(run.script));
        unsigned flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES | HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE;
        if (run.start == 0) flags |= HB_BUFFER_FLAG_BOT;
        if (run.end == n) flags |= HB_BUFFER_FLAG_EOT;
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
        // The whole paragraph goes in as context, so letters at a run's edge
        // still join with their neighbours.
        hb_buffer_add_codepoints(buffer, p.text, static_cast<int>(n), run.start, static_cast<int>(run.end - run.start));
        hb_shape(font.font, buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const float scale = pixel_size / static_cast<float>(font.units_per_em);
        run.glyph_begin = static_cast<std::uint32_t>(p.run_glyphs.size());
        for (unsigned g = 0; g < count; ++g) {
            const RunGlyph glyph{info[g].codepoint, info[g].cluster, static_cast<float>(pos[g].x_advance) * scale,
                                 static_cast<float>(pos[g].x_offset) * scale, static_cast<float>(pos[g].y_offset) * scale};
            if (glyph.cluster < n) p.advances[glyph.cluster] += glyph.advance;
            p.run_glyphs.push_back(glyph);
        }
        run.glyph_end = static_cast<std::uint32_t>(p.run_glyphs.size());
    }
}

}  // namespace afus::text_detail
