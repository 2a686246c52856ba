// The cutscene clip-track editor: the ruler shared with the timeline, six track rows
// with their add buttons, clip bars that select, move, resize and open the clip
// dialog, the playhead and the bottom line with the camera-preview switch.
#include "editor/cutscene_panel.h"

#include <cmath>
#include <vector>

#include "editor/clip.h"
#include "editor/commands.h"
#include "editor/context_menu.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// The panel is drawn and operated in one pass per frame: cutscene_panel does the ruler, track_row
// each track, and clip_bar each clip, testing the mouse where it draws. Drags span frames, so
// their state lives in the store: a press records the starting values and an active name, and
// later frames apply the movement while that name stays set. Times are in seconds and become
// pixels through the zoom that the timeline also uses.
constexpr double kHeadW = 110, kHeaderH = 26, kRowH = 30, kBarW = 12;
constexpr double kHeader = rt::theme::background, kRuler = rt::theme::timeline_ruler, kText = rt::theme::timeline_text, kRowEven = rt::theme::panel,
                 kSelOutline = rt::theme::selected_mark, kClipText = rt::theme::timeline_dim_text,
                 kClipTextBright = rt::theme::selected_text, kHandle = rt::theme::timeline_now,
                 kHint = rt::theme::muted_text;

// The second argument is steps per unit, not step size: round_to(1.237, 20) is round(24.74) / 20 =
// 1.25, so 10 means tenths and 100 means hundredths.
double round_to(double v, double steps) { return std::round(v * steps) / steps; }
std::string num_text(double v) { return rt::display(num(v)); }
double clip_num(double i, std::string_view field) { return rt::to_num(rt::clip_get(i, field)); }
std::string clip_text(double i, std::string_view field) { return rt::display(rt::clip_get(i, field)); }

// Geometry of one frame, worked out once in cutscene_panel and shared by the rows. AX and AW are
// the left edge and width of the clip area: a panel 1000 wide leaves 1000 - 110 - 12 = 878. T is
// the playhead time and Z the pixels per second.
struct Frame {
    double x, y, w, h, AX, AW, T, Z;
};

void clip_bar(const Frame& f, double i, double R, double C, bool row_hot) {
    double s = clip_num(i, "t"), D = rt::max(0.05, clip_num(i, "d"));
    // Bars are at least 6 pixels wide so that short clips can still be seen and grabbed: 0.05 s at
    // 40 pixels per second would be only 2.
    double X = cs_px(s, f.AX), W = rt::max(6, D * f.Z), mx = rt::u_mx(), my = rt::u_my();
    // The end is exclusive: a clip at 2 s lasting 1 s is current at 2 but not at 3, so of two
    // clips that touch only the later one lights up.
    bool chosen = rt::get(keys::clip_sel) == i, current = f.T >= s && f.T < s + D;
    rt::g_rrect_a(X, R + 3, W, 24, 3, C, chosen ? 0.95 : current ? 0.75 : 0.5);
    if (chosen) rt::g_rframe(X, R + 3, W, 24, 3, kSelOutline);
    std::string label = clip_label(i);
    rt::g_text_fit(X + 5, R + 9, W - 10, 11, chosen || current ? kClipTextBright : kClipText, label);
    bool over = row_hot && rt::u_in(X, R + 3, W, 24);
    // The resize zone reaches 5 pixels to both sides of the right edge, so a clip can be grabbed
    // from just outside its bar. That is why it is tested apart from the bar itself.
    bool near_end = row_hot && std::fabs(mx - (X + W)) < 5 && my >= R && my < R + kRowH;
    if (near_end) rt::g_rect(X + W - 2, R + 3, 3, 24, kHandle);
    // While any drag is active, other bars passed over show no tip and take no press.
    if (!(over || near_end) || !get_text(keys::active).empty()) return;
    rt::u_tip(text(label + "  " + rt::display(rt::fmt2(s)) + " s + " + rt::display(rt::fmt2(D)) +
                   " s  (double-click to edit)"));
    if (rt::u_pressed()) {
        rt::put(keys::clip_sel, i);
        // Pushed once at the press, before any movement, so a whole drag is undone in one step.
        undo_push();
        rt::put(keys::cd_t0, s);
        rt::put(keys::cd_d0, D);
        rt::put(keys::cd_x0, mx);
        rt::u_set_active(near_end ? "cs_resize" : "cs_move");
        if (rt::u_double()) {
            // The press has just armed a drag; it is dropped here so that the clip does not follow
            // the mouse while the dialog is open.
            rt::u_set_active("");
            modal_open("clip");
        }
    }
    if (rt::u_rpressed()) {
        rt::put(keys::clip_sel, i);
        // For a press on a bar, track_row has already opened the track menu in this frame. This
        // later call replaces it with the clip menu, so bars must be handled after the row.
        ctx_open("clip", num_text(i), mx, my);
    }
}

void track_row(const Frame& f, const std::string& track, int index) {
    double R = f.y + kHeaderH + kRowH * index, C = track_col(track);
    rt::g_rect(f.x, R, kHeadW, kRowH, kHeader);
    rt::u_hsep(f.x, R + 29, f.w);
    rt::g_rect(f.x, R, 3, kRowH, C);
    rt::g_text(f.x + 12, R + 9, 11, kText, track);
    if (rt::u_hot(f.x + 86, R + 5, 20, 20)) rt::u_tip(text("Add a " + track + " clip at the playhead"));
    if (rt::u_icon_button("cs_add_" + track, f.x + 86, R + 5, 20, 20, "plus", 10, C, false))
        ctx_open("track", track, f.x + kHeadW, R + kRowH);
    rt::g_rect(f.AX, R, f.AW, kRowH, index % 2 == 0 ? kRowEven : 0);
    bool row_hot = rt::u_hot(f.AX, R, f.AW, kRowH);
    if (row_hot && rt::u_rpressed()) {
        // Kept when the menu opens, to 0.1 s, because the pointer will have moved by the time a
        // row is chosen.
        rt::put(keys::cs_at, round_to(cs_time(rt::u_mx(), f.AX), 10));
        ctx_open("track", track, rt::u_mx(), rt::u_my());
    }
    // Keeps bars that run past the clip area from being drawn over the track heads; it needs the
    // matching u_unclip after the loop.
    rt::u_clip(f.AX, R, f.AW, kRowH);
    // The list holds clip indices in drawing order, and those indices are what clip_sel and the
    // clip menu work with.
    Value order = rt::clip_sorted(text(track));
    for (const Value& i : list_items(order)) clip_bar(f, rt::to_num(i), R, C, row_hot);
    rt::u_unclip();
}

// The move and resize drags, in steps of 0.05 s; they end when the clip is gone.
void clip_drags(double Z) {
    std::string active = get_text(keys::active);
    if (active != "cs_move" && active != "cs_resize") return;
    double k = rt::get(keys::clip_sel);
    // Releasing the button ends the drag, and so does an index that no longer fits the clip list.
    if (!rt::u_down() || k < 0 || k >= rt::clip_count()) {
        put_text(keys::active, "");
        return;
    }
    // The offset is measured from the press and added to the starting value, so rounding does not
    // build up over frames. 30 pixels at a zoom of 60 is 0.5 s.
    double dx = (rt::u_mx() - rt::get(keys::cd_x0)) / Z;
    // A start of 1 s moved by 0.52 s gives round(30.4) / 20 = 1.5 s. Starts stop at 0, and
    // durations at 0.1 s.
    if (active == "cs_move") rt::clip_set(k, "t", num(rt::max(0, round_to(rt::get(keys::cd_t0) + dx, 20))));
    else rt::clip_set(k, "d", num(rt::max(0.1, round_to(rt::get(keys::cd_d0) + dx, 20))));
}

void bottom_line(const Frame& f) {
    double B = f.y + kHeaderH + kRowH * 6 + 6;
    // The line starts 26 + 6 * 30 + 6 = 212 pixels below the panel top and is left out when it
    // would not fit, that is, at a height of 232 or less.
    if (!(B + 20 < f.y + f.h)) return;
    double on = rt::ds_switch("cs_preview", f.x + 12, B, 14, "PREVIEW CAMERA", rt::get(keys::cut_preview) > 0.5,
                              rt::ds_col("call"), "Look through the cutscene camera in the viewport");
    // A negative result means the switch was not changed in this frame, so the stored value is
    // left alone.
    if (on >= 0) rt::put(keys::cut_preview, on);
    std::string kind = rt::display(rt::sc_get("kind", text("3d")));
    if (kind != "cutscene") {
        rt::g_text(f.x + 250, B, 11, kHint,
                   "This is a " + kind + " scene: clips still run in play mode (events, dialog, fx).");
        if (rt::u_button("cs_convert", f.x + f.w - 150, B - 4, 138, 22, "Make it a cutscene", 0))
            do_action("scene.to_cutscene");
        return;
    }
    std::string next = rt::display(rt::sc_get("next", text("")));
    rt::g_text_fit(f.x + 250, B, f.w - 262, 11, kHint,
                   "Space plays. Right-click a track to add clips. Next scene: " +
                       (next.empty() ? std::string("(none - set in Scene Settings)") : next));
}

}  // namespace

double track_col(std::string_view track) {
    if (track == "camera") return rt::theme::track_camera;
    if (track == "dialog") return rt::theme::track_dialog;
    if (track == "anim") return rt::theme::track_anim;
    if (track == "audio") return rt::theme::track_audio;
    if (track == "fx") return rt::theme::track_fx;
    return rt::theme::track_other;
}

// What the label shows depends on the track. A dialog clip with "Ann" and "Hello" reads "Ann:
// Hello", and a camera clip names a node only if it has one.
std::string clip_label(double i) {
    std::string track = clip_text(i, "track"), kind = clip_text(i, "kind");
    std::string a = clip_text(i, "a"), b = clip_text(i, "b");
    auto node_name = [&] { return rt::display(rt::nd_gid(rt::clip_get(i, "node"), "name")); };
    if (track == "dialog") return a.empty() ? b : a + ": " + b;
    if (track == "camera") return clip_num(i, "node") > 0 ? kind + " -> " + node_name() : kind;
    if (track == "anim") return kind + " " + node_name();
    if (track == "audio") {
        std::vector<std::string_view> parts;
        std::string path = rt::p_norm(b);
        rt::split_bytes(path, '/', parts);
        std::string_view file;
        // Keeps the last part that is not empty, so "assets/audio/door.wav" shows as "door.wav".
        // The parts are views into path, which therefore has to stay alive until the label is
        // built.
        for (std::string_view p : parts)
            if (!p.empty()) file = p;
        return kind + " " + std::string(file);
    }
    // A "call" clip keeps its text in a different field from the other event kinds.
    if (track == "event") return kind + " " + (kind == "call" ? a : b);
    return kind;
}

void cutscene_panel(double x, double y, double w, double h) {
    const double AX = x + kHeadW, AW = w - kHeadW - kBarW;
    // The floor of 0.1 s keeps the range used for scrubbing from being empty when the stored
    // length is zero.
    const double T = rt::get(keys::tl_t), L = rt::max(0.1, rt::to_num(rt::sc_get("len", num(10))));
    double Z = rt::get(keys::tl_zoom);
    rt::g_rect(x, y, kHeadW, kHeaderH, kHeader);
    rt::ds_word(x + 8, y + 7, 10, "CUTSCENE", rt::ds_col("bind"), true);
    rt::g_rect(AX, y, AW + kBarW, kHeaderH, kRuler);
    rt::u_hsep(x, y + 25, w);
    bool ruler_hot = rt::u_hot(AX, y, AW, kHeaderH), area_hot = rt::u_hot(AX, y, AW, h);
    if (area_hot) tl_wheel(AX, Z, false);
    double S = tl_tick_step(Z, 8);  // never below 0.125 s
    rt::u_clip(AX, y, AW, h);
    tl_ticks(y, h, AX, AW, S, Z, 0);
    bool end_hot = tl_end_handle(y, h, AX, AW, L, "Cutscene length " + num_text(round_to(L, 10)) + " s (drag)",
                                 "cs_end");
    // The length follows the mouse in steps of 0.1 s and cannot go below 0.2 s.
    if (tl_dragging("cs_end")) rt::sc_set("len", num(rt::max(0.2, round_to(cs_time(rt::u_mx(), AX), 10))));
    // The end handle reaches into the ruler, so a press on it must not start a scrub as well.
    if (ruler_hot && rt::u_pressed() && !end_hot) rt::u_set_active("cs_scrub");
    // Depends on the active drag and not on the pointer being over the ruler, so scrubbing goes on
    // outside it; the time is held between 0 and the length, in steps of 0.01 s.
    if (tl_dragging("cs_scrub")) rt::put(keys::tl_t, rt::clampf(round_to(cs_time(rt::u_mx(), AX), 100), 0, L));
    rt::u_unclip();
    const Frame f{x, y, w, h, AX, AW, T, Z};
    Value tracks = rt::clip_tracks();
    int index = 0;
    for (const Value& track : list_items(tracks)) track_row(f, rt::display(track), index++);
    // Runs after the rows are drawn, so the bars show a drag's new values on the next frame.
    clip_drags(Z);
    bottom_line(f);
    // Drawn after the rows so that the playhead lies over the clip bars.
    tl_playhead(y, h, AX, AW, T, "");
    rt::u_vsep(AX, y, h);
}

}  // namespace editor
