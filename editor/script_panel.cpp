// The script editor tab: the project's scripts on the left, a line editor of the open
// script on the right. The current line edits through the toolkit's edit buffer.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/context_menu.h"
#include "editor/dock_tools.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "editor/script_files.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "rt/widget_edit.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

// kPage counts the lines a page key moves, while the other two are lengths on screen.
constexpr double kLineH = 16, kListW = 180, kPage = 20;
constexpr std::string_view kCode = "code";

std::string line_at(double i) { return rt::display(rt::list_get(keys::ed_lines, i)); }

void set_line(double i, std::string_view text) { rt::list_set(keys::ed_lines, i, rt::text(text)); }

void dirty() { rt::put(keys::ed_dirty, 1.0); }

// A press on the button makes it active, and the name prompt opens only when the release also
// falls on it. Sliding off before letting go cancels.
void new_script_button(double x, double y) {
    double bx = x + 150, by = y + 4;
    bool hot = rt::u_hot(bx, by, 22, 20);
    if (hot) rt::u_tip(rt::text("New script"));
    if (hot && rt::u_pressed()) rt::u_set_active("sp_new");
    bool active = rt::display(rt::u_active()) == "sp_new";
    double colour = rt::theme::script_new_button;
    // Hovering brightens the colour by 1.15. Held down, the factor is 1.15 * 0.85 = 0.9775,
    // slightly darker than at rest.
    if (hot) colour = rt::c_tint(colour, active ? 1.15 * 0.85 : 1.15);
    rt::g_rrect(bx, by, 22, 20, 3, colour);
    rt::icon_draw("plus", bx + 11, by + 10, 11, rt::theme::text);
    if (active && hot && rt::u_released()) modal_text("New script name", "new_script", "enemy");
}

void script_list_column(double x, double y, double h) {
    rt::g_rect(x, y, kListW, h, rt::theme::script_list);
    rt::u_vsep(x + kListW - 1, y, h);
    rt::ds_word(x + 8, y + 8, 10, "SCRIPTS", rt::ds_col("ctl"), true);
    new_script_button(x, y);
    // script_list asks for the folder's listing on every call and keeps none, so the rows follow
    // what the listing reports.
    std::vector<std::string> scripts = script_list();
    std::string open = get_text(keys::ed_path);
    for (size_t i = 0; i < scripts.size(); i++) {
        // Rows are 20 high below a 30 high heading, so the third script (i = 2) starts at y + 70.
        double top = y + 30 + 20 * static_cast<double>(i);
        bool hot = rt::u_hot(x, top, kListW - 2, 20);
        if (scripts[i] == open) rt::g_rect(x, top, kListW - 2, 20, rt::theme::script_row_open);
        else if (hot) rt::g_rect(x, top, kListW - 2, 20, rt::theme::script_row_hover);
        rt::icon_draw("script", x + 14, top + 10, 11, rt::theme::file_script);
        rt::g_text_fit(x + 26, top + 4, 146, 11, rt::theme::text, rt::p_base(scripts[i]));
        // The two clicks exclude each other: a left press opens the script, otherwise a right
        // press opens the asset menu at the pointer.
        if (hot && rt::u_pressed()) script_open(scripts[i]);
        else if (hot && rt::get(keys::mrp) > 0.5) ctx_open("asset", scripts[i], rt::get(keys::mx), rt::get(keys::my));
    }
    if (scripts.empty())
        rt::g_text_wrap(x + 10, y + 36, 160, 11, rt::theme::text,
                        proj_root().empty() ? "Open a project to see its scripts."
                                            : "No scripts yet. + creates one from a template.");
}

void header_buttons(double ex, double ew, double y) {
    std::string path = get_text(keys::ed_path);
    std::string title = rt::p_base(path) + (rt::get(keys::ed_dirty) > 0.5 ? " *" : "");
    rt::g_text(ex + 12, y + 7, 12, rt::theme::text, title);
    // The last button starts at 202 and is 90 wide, so the group ends at 292 and leaves a margin
    // of 8 at the right edge.
    double bx = ex + ew - 300;
    if (rt::u_button("sp_save", bx, y + 3, 60, 20, "Save", rt::theme::dock_tab_accent[2])) script_save();
    // Reload is script_open on the same path: the buffer is filled from the file again, and line,
    // scroll and focus are reset.
    if (rt::u_button("sp_reload", bx + 64, y + 3, 60, 20, "Reload", 0)) script_open(path);
    if (rt::u_button("sp_reveal", bx + 128, y + 3, 70, 20, "Explorer", 0)) rt::plat_reveal(rt::text(path));
    if (rt::u_button("sp_hook", bx + 202, y + 3, 90, 20, "+ update hook", 0)) {
        // For "enemy.vesk" this appends an empty line, "fn enemy_update(i, dt) {", an indented
        // blank line and "}" at the end of the buffer. The file itself changes only on save.
        for (std::string_view l : {std::string(), "fn " + rt::p_stem(path) + "_update(i, dt) {", std::string("    "),
                                   std::string("}")})
            rt::list_push(keys::ed_lines, rt::text(l));
        dirty();
    }
}

// The leading blanks of a line, and four more after an opening brace.
std::string indent_after(std::string_view line) {
    // Only spaces count as indent, not tabs. A line "    if x {" gives 4 + 4 = 8 spaces, and
    // trimming first lets the brace be found before trailing blanks.
    size_t n = 0;
    while (n < line.size() && line[n] == ' ') n++;
    std::string indent(n, ' ');
    std::string_view trimmed = uni_trim(line);
    if (!trimmed.empty() && trimmed.back() == '{') indent += "    ";
    return indent;
}

// This frame's keys on the focused code view; gives the current line after them.
double edit_keys(double cur, double n) {
    rt::InputSource& in = rt::input_source();
    std::string line = line_at(cur);
    // Must be taken before edit_poll, which may already apply this frame's Backspace to the text.
    bool began_empty = line.empty();
    std::string typed = rt::edit_poll(kCode, line);
    // Comparing first keeps a focused but untouched script from being marked as changed.
    if (typed != line) {
        set_line(cur, typed);
        dirty();
    }
    // Enter does not split the line, since the caret stands at the end of its text. A new line
    // holding just the indent goes in below, and edit_take gives the edit buffer that line's text.
    if (in.key_pressed("enter")) {
        std::string indent = indent_after(line_at(cur));
        cur++;
        rt::sl_insert(keys::ed_lines, cur, rt::text(indent));
        rt::edit_take(kCode, indent);
        dirty();
        // The line count grew; the keys below test the count the frame began with.
    }
    // Only a line that was empty when the frame began goes: the Backspace that empties
    // a one-character line must not also delete it.
    if (in.key_pressed("backspace") && began_empty && line_at(cur).empty() && n > 1 && cur > 0) {
        rt::sl_del(keys::ed_lines, cur);
        cur--;
        rt::edit_take(kCode, line_at(cur));
        dirty();
    }
    // The moves of one frame apply one after another, each from where the last left.
    double before = cur;
    if (in.key_pressed("up") && cur > 0) cur--;
    if (in.key_pressed("down") && cur < n - 1) cur++;
    if (in.key_pressed("pageup")) cur = std::max(0.0, cur - kPage);
    if (in.key_pressed("pagedown")) cur = std::min(n - 1, cur + kPage);
    // Whenever the current line changes, the edit buffer has to be loaded with the new line's
    // text. Otherwise the old text would be edited in its place.
    if (cur != before) rt::edit_take(kCode, line_at(cur));
    // The four blanks go into the edit buffer only. The list is written at the top of this
    // function, when edit_poll gives a text that differs from the stored line.
    if (in.key_pressed("tab")) rt::edit_take(kCode, line_at(cur) + "    ");
    // Comes after the typed text and line changes are stored, so the file includes what this
    // frame's keys did to the list.
    if (rt::u_ctrl() && in.key_pressed("s")) script_save();
    if (in.key_pressed("escape")) put_text(keys::focus, "");
    return cur;
}

void code_lines(double ex, double ey, double ew, double eh, double cur, bool focused) {
    double n = rt::list_len(keys::ed_lines), scroll = rt::get(keys::ed_scroll);
    rt::u_clip(ex, ey, ew - 12, eh);
    rt::g_rect(ex, ey, 40, eh, rt::theme::code_gutter);
    // Starts one line early so that a partly visible line is drawn: scroll 100 gives floor(96 /
    // 16) - 1 = 5. At scroll 0 the result is negative and max makes it 0.
    double first = std::max(0.0, std::floor((scroll - 4) / kLineH) - 1);
    for (double i = first; i < n; i++) {
        double top = ey + 4 + kLineH * i - scroll;
        // Tops only grow with i, so the first line below the view ends the loop.
        if (top > ey + eh) break;
        if (top + kLineH < ey) continue;
        std::string text = line_at(i);
        if (i == cur)
            rt::g_rect(ex + 40, top - 1, ew - 40, kLineH, focused ? rt::theme::code_line_focused : rt::theme::code_line);
        rt::g_text_r(ex + 34, top, 10, rt::theme::code_line_number, rt::display(rt::num(i + 1)));
        rt::g_text(ex + 48, top, 12, script_line_col(text), text);
        // The caret is placed after the full width of the text, because editing happens at the end
        // of the line.
        if (i == cur && focused && rt::u_caret_on()) rt::g_rect(ex + 48 + rt::g_text_w(12, text) + 1, top, 1, 14, rt::theme::caret);
    }
    rt::u_unclip();
}

}  // namespace

// One colour serves the whole line, chosen by how it starts after trimming. "return" and "else"
// match without a following blank, so they are found when they stand alone, while "} else {"
// begins with a brace and stays plain.
double script_line_col(std::string_view line) {
    std::string_view t = uni_trim(line);
    auto starts = [&](std::string_view p) { return t.substr(0, p.size()) == p; };
    if (starts("#")) return rt::theme::code_comment;
    if (starts("fn ")) return rt::theme::code_function;
    if (starts("bind ") || starts("return")) return rt::theme::code_binding;
    if (starts("if ") || starts("while ") || starts("else")) return rt::theme::code_control;
    return rt::theme::code_plain;
}

// With a script open, the press is handled first, then the keys, then the scroll, and drawing
// comes last, so the lines shown already reflect this frame's input.
void script_panel(double x, double y, double w, double h) {
    script_list_column(x, y, h);
    double ex = x + kListW, ew = w - kListW;
    rt::g_rect(ex, y, ew, h, rt::theme::code_back);
    rt::g_rect(ex, y, ew, 26, rt::theme::code_header);
    rt::u_hsep(ex, y + 25, ew);
    if (get_text(keys::ed_path).empty()) {
        rt::g_text(ex + 12, y + 7, 12, rt::theme::text,
                   "Pick a script, or create one. Hooks: <name>_ready(i)  _update(i, dt)  _draw(i)  _input(i, key)  "
                   "_trigger(i, other)  _hit(i, other)  _net(i, msg)");
        rt::g_text_wrap(ex + 12, y + 38, ew - 24, 12, rt::theme::text,
                        "Scripts run in the built game (Build > Generate / run.bat) and in `vesk run main.vesk`. The "
                        "editor's Play uses the built-in behaviours: player controller, camera rigs, triggers, "
                        "timelines, cutscenes, HUD buttons.");
        return;
    }
    header_buttons(ex, ew, y);
    double ey = y + 26, eh = h - 26;
    double n = rt::list_len(keys::ed_lines);
    // The stored line may lie past the end of the buffer. The inner max keeps the upper bound at 0
    // for an empty list, as clamp needs bounds in order.
    double cur = std::clamp(rt::get(keys::ed_cur), 0.0, std::max(0.0, n - 1));
    bool focused = get_text(keys::focus) == kCode;
    bool hot = rt::u_hot(ex, ey, ew - 12, eh);
    if (hot && rt::u_pressed()) {
        double line = std::floor((rt::get(keys::my) - ey + rt::get(keys::ed_scroll) - 4) / kLineH);
        // A press in the gap above the first line or below the last one changes neither the focus
        // nor the current line.
        if (line >= 0 && line < n) {
            put_text(keys::focus, kCode);
            focused = true;
            cur = line;
            rt::edit_take(kCode, line_at(cur));
        }
    } else if (focused && rt::u_pressed() && !hot && rt::get(keys::blk) < 0.5) {
        put_text(keys::focus, "");
        focused = false;
    }
    if (focused) {
        cur = edit_keys(cur, n);
        double cy = kLineH * cur + 4, scroll = rt::get(keys::ed_scroll);
        if (cy < scroll) scroll = cy;
        if (cy + kLineH > scroll + eh) scroll = cy + kLineH - eh;
        rt::put(keys::ed_scroll, scroll);
    }
    rt::put(keys::ed_cur, cur);
    // Enter, Backspace or the hook button may have changed the count, and the scroll range needs
    // the present one. The added 8 is the gap of 4 above and below the lines.
    n = rt::list_len(keys::ed_lines);
    rt::put(keys::ed_scroll, rt::u_scroll_y("ed_sb", ex, ey, ew, eh, kLineH * n + 8, rt::get(keys::ed_scroll)));
    code_lines(ex, ey, ew, eh, cur, focused);
}

}  // namespace editor
