// The cutscene overlay: what the player published in its display keys, drawn over
// the game view through the toolkit's shape and text helpers.
#include <cmath>
#include <string>

#include "rt/core.h"
#include "rt/rt_cut.h"
#include "rt/rt_cut_keys.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/rt_table.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace rt {

namespace {

// Bars are this share of the view height at full strength.
constexpr double bar_share = 0.12;

// Draws the line twice, centred across the view. The copy in colour 0, two units right and down,
// must come first or it would cover the coloured text. The size follows the view height but stops
// at 14: a height of 720 gives 43.2, one of 200 gives 14.
Value title_card(double x, double y, double w, double h, std::string_view line) {
    double size = max(14, h * 0.06);
    double tw = g_text_w(size, line);
    double cx = x + w * 0.5, ty = y + h * 0.42;
    g_text(cx + 2 - tw / 2, ty + 2, size, 0, line);
    g_text(cx - tw / 2, ty, size, theme::cut_title, line);
    return Value::none();
}

// The box height comes from the width estimate, not from the lines the wrap draws.
Value dialog_box(double x, double y, double w, double h, std::string_view line, const Value& speaker) {
    double size = max(11, h * 0.028);
    double tw = g_text_w(size, line), maxw = w * 0.8;
    // In a view 1000 wide, text measuring 1700 counts as ceil(1700 / 800) = 3 lines.
    double lines = tw > maxw ? rt_ceil(tw / maxw) : 1;
    std::string who = display(speaker);
    bool named = !who.empty();
    // The wrap below gets bw - 36, four more than the measured text, so a line that just fits has
    // room to spare.
    double bw = min(tw, maxw) + 40;
    double bh = size * 1.6 * lines + (named ? size + 6 : 0) + 16;
    double bx = x + (w - bw) * 0.5;
    // The box sits above the lower bar and rises with it. The 0.35 floor keeps a margin without
    // bars: at height 1000 the gap is 42, and 120 with full bars.
    double by = y + h - bh - h * bar_share * max(get(keys::cut_box), 0.35);
    double who_col = speaker_col(speaker);
    g_rrect_a(bx, by, bw, bh, 6, theme::cut_box, 0.75);
    g_rframe(bx, by, bw, bh, 6, c_mix(theme::cut_frame, who_col, 0.5));
    double ty = by + 8;
    if (named) {
        g_text(bx + 18, ty, size, who_col, who);
        ty += size + 6;
    }
    return Value::number(g_text_wrap(bx + 18, ty, bw - 36, size, theme::cut_line_text, line));
}

}  // namespace

Value cut_overlay(double x, double y, double w, double h) {
    double box = get(keys::cut_box), flash = get(keys::cut_flash), fade = get(keys::cut_fade);
    if (box > 0.001) {
        double bar = h * bar_share * box;
        g_rect(x, y, w, bar, 0);
        g_rect(x, y + h - bar, w, bar, 0);
    }
    // The flash and fade cover the bars too, and the text is drawn after them so it still shows
    // over a full fade.
    if (flash > 0.001) g_rect_a(x, y, w, h, theme::cut_flash, 0.9 * flash);
    if (fade > 0.001) g_rect_a(x, y, w, h, 0, fade);

    std::string line = display(get_value(keys::cut_text));
    if (line.empty()) return Value::none();
    std::string kind = display(get_value(keys::cut_dialog_kind, text("say")));
    if (kind == "title") return title_card(x, y, w, h, line);
    return dialog_box(x, y, w, h, line, get_value(keys::cut_speaker));
}

double speaker_col(const Value& name) {
    std::string n = uni_to_lower(display(name));
    if (n == "narrator") return theme::speaker_narrator;
    if (n == "king") return theme::speaker_king;
    if (n == "queen") return theme::speaker_queen;
    if (n == "daemon") return theme::speaker_daemon;
    if (n == "coda") return theme::speaker_coda;
    // Only names that matched none of the exact tests get here. One holding both words, such as
    // "Firewater", takes the water colour.
    if (n.find("water") != std::string::npos) return theme::speaker_water;
    if (n.find("fire") != std::string::npos) return theme::speaker_fire;
    return theme::speaker_default;
}

}  // namespace rt
