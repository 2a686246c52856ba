// The keyframe timeline's frame and ruler: time mapping, frame snapping, wheel zoom and
// pan, the scene-length handle, scrubbing and the playhead; the rows in timeline_rows.
#include "editor/timeline.h"

#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/timeline_rows.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

namespace editor {

namespace {

constexpr double kHeader = rt::theme::background, kRuler = rt::theme::timeline_ruler, kRulerText = rt::theme::muted_text, kTick = rt::theme::timeline_tick;
constexpr double kGrid = rt::theme::timeline_grid, kEndLine = rt::theme::timeline_end, kPlayhead = rt::theme::playhead,
                 kPlayheadLabel = rt::theme::selected_text;
constexpr double kLabelW = 190, kHeaderH = 26, kBarW = 12;

// The floor of 1 keeps tl_snap_time from dividing by zero when the scene holds 0.
double scene_fps() { return rt::max(1, rt::to_num(rt::sc_get("fps", rt::num(30)))); }
double scene_len() { return rt::max(0.1, rt::to_num(rt::sc_get("len", rt::num(10)))); }
std::string num_text(double v) { return rt::display(rt::num(v)); }

}  // namespace

// Acts at most once a frame: wheel_used stops it when something else took the wheel, and is set at
// the end for whoever comes after.
void tl_wheel(double x0, double& z, bool shift_holds) {
    double d = rt::u_scroll();
    if (d == 0 || rt::flag(keys::wheel_used)) return;
    double mx = rt::u_mx();
    if (rt::u_ctrl()) {
        // Taken before the zoom changes, because tl_time reads the stored zoom.
        double tm = tl_time(mx, x0);
        z = rt::clampf(z * std::pow(1.15, d), 8, 2000);
        rt::put(keys::tl_zoom, z);
        // Picks the offset that puts the same time back under the pointer. With offset 0, zoom 100
        // and the pointer 230 px in, the time is 2.3 s; at zoom 115 the offset becomes 2.3 - 230 /
        // 115 = 0.3. Near the start the limit of 0 wins and that time shifts.
        rt::put(keys::tl_off, rt::max(0, tm - (mx - x0) / z));
    } else if (!shift_holds || !rt::u_shift()) {
        // One notch moves the view 30 px whatever the zoom: 0.3 s at zoom 100.
        rt::put(keys::tl_off, rt::max(0, rt::get(keys::tl_off) - d * 30 / z));
    }
    rt::put(keys::wheel_used, 1);
}

void tl_ticks(double y, double h, double x0, double w, double s, double z, double fps) {
    // Starts at the step on or before the left edge, so frame ticks of a half-hidden step still
    // show: at offset 2.3 with s 1 it starts at 2, whose label is skipped. The step must be above
    // 0 or the loop would not advance.
    for (double t = std::floor(rt::get(keys::tl_off) / s) * s; tl_px(t, x0) < x0 + w; t += s) {
        double X = tl_px(t, x0);
        if (X >= x0) {
            rt::g_rect(X, y + 18, 1, 8, kTick);
            rt::g_text(X + 3, y + 4, 10, kRulerText, s >= 1 ? num_text(t) + "s" : rt::display(rt::fmt2(t)));
            rt::g_rect(X, y + 26, 1, h - 26, kGrid);
        }
        if (fps > 0 && z / fps > 6)
            for (double i = 1; i < s * fps; i++) {
                double Xi = tl_px(t + i / fps, x0);
                if (Xi > x0) rt::g_rect(Xi, y + 22, 1, 4, kTick);
            }
    }
}

bool tl_end_handle(double y, double h, double x0, double w, double len, std::string_view tip,
                   std::string_view drag_id) {
    double E = tl_px(len, x0);
    rt::g_rect(E, y, 2, h, kEndLine);
    // The shade is w wide from the end line and so runs past the track; the caller's clip cuts it
    // off.
    rt::g_rect_a(E, y + 26, w, h - 26, 0, 0.35);
    bool hot = rt::u_hot(E - 6, y, 12, 26);
    if (hot) {
        rt::u_tip(rt::text(tip));
        if (rt::u_pressed()) {
            rt::u_set_active(drag_id);
            // Taken at the press, before the length changes, so one undo takes back the whole
            // drag.
            undo_push();
        }
    }
    return hot;
}

void tl_playhead(double y, double h, double x0, double w, double t, std::string_view label) {
    // Sets its own clip, because timeline_panel has already lifted its clip by the time it draws
    // this.
    rt::u_clip(x0, y, w, h);
    double P = tl_px(t, x0);
    rt::g_rect(P, y, 1, h, kPlayhead);
    rt::g_tri(P - 6, y, P + 6, y, P, y + 8, kPlayhead);
    if (!label.empty()) rt::g_text(P + 4, y + 14, 9, kPlayheadLabel, label);
    rt::u_unclip();
}

bool tl_dragging(std::string_view id) {
    if (get_text(keys::active) != id) return false;
    if (rt::u_down()) return true;
    // This is what ends a drag, so an id made active has to be asked about in later frames.
    put_text(keys::active, "");
    return false;
}

// The two functions undo each other as long as offset and zoom stay the same between the calls.
// With x0 200, offset 2 and zoom 100, 3.5 s is at pixel 350.
double tl_px(double t, double x0) { return x0 + (t - rt::get(keys::tl_off)) * rt::get(keys::tl_zoom); }
double tl_time(double px, double x0) { return rt::get(keys::tl_off) + (px - x0) / rt::get(keys::tl_zoom); }

double tl_snap_time(double t) {
    double fps = scene_fps();
    // At 30 frames a second, 1.234 s is 37.02 frames, which becomes 37 / 30 = 1.2333 s.
    return rt::max(0, std::round(t * fps) / fps);
}

// Doubles the step until labels are at least 60 px apart, then halves it while they are over 240
// px apart and the step is longer than a frame. Zoom 20 gives 4 s (80 px); zoom 500 at 30 fps
// gives 0.25 s (125 px). The zoom must be above 0 for the doubling to get there.
double tl_tick_step(double zoom, double fps) {
    double S = 1;
    while (S * zoom < 60) S *= 2;
    while (S * zoom > 240 && S > 1 / fps) S /= 2;
    return S;
}

void timeline_panel(double x, double y, double w, double h) {
    const double TX = x + kLabelW, TW = w - kLabelW - kBarW;
    // Playhead and length are read once, so a drag handled below is drawn in the next frame.
    const double T = rt::get(keys::tl_t), L = scene_len(), F = scene_fps();
    double Z = rt::get(keys::tl_zoom);
    rt::g_rect(x, y, kLabelW, kHeaderH, kHeader);
    rt::ds_word(x + 8, y + 7, 10, "TIMELINE", rt::ds_col("asm"), true);
    tl_key_buttons({x, y, w, h, TX, TW, T, L, Z});
    rt::g_rect(TX, y, TW + kBarW, kHeaderH, kRuler);
    rt::u_hsep(x, y + 25, w);
    bool ruler_hot = rt::u_hot(TX, y, TW, 26), track_hot = rt::u_hot(TX, y, TW, h);
    // Comes before the ticks and the rows because it may change Z and the offset they are placed
    // by.
    if (ruler_hot || track_hot) tl_wheel(TX, Z, true);
    double S = tl_tick_step(Z, F);
    rt::u_clip(TX, y, TW, h);
    tl_ticks(y, h, TX, TW, S, Z, F);
    bool end_hot = tl_end_handle(y, h, TX, TW, L, "Scene length " + rt::display(rt::fmt1(L)) + " s (drag)", "tl_end");
    if (tl_dragging("tl_end")) rt::sc_set("len", rt::num(rt::max(0.2, tl_snap_time(tl_time(rt::u_mx(), TX)))));
    // A press on the end handle lies in the ruler too; without the end_hot test it would also
    // start a scrub.
    if (ruler_hot && rt::u_pressed() && !end_hot) rt::u_set_active("tl_scrub");
    if (tl_dragging("tl_scrub")) rt::put(keys::tl_t, rt::clampf(tl_snap_time(tl_time(rt::u_mx(), TX)), 0, L));
    rt::u_unclip();
    const TlFrame f{x, y, w, h, TX, TW, T, L, Z};
    tl_rows(f);
    // Must follow tl_rows, which records a press on a layer's diamond that this call reads in the
    // same frame.
    tl_key_drags(f);
    // The 0.0001 guards the floor: a time on frame 37 can multiply out to 36.999999 and would be
    // labelled f36.
    tl_playhead(y, h, TX, TW, T, std::string("f").append(num_text(std::floor(T * F + 0.0001))));
    rt::u_vsep(TX, y, h);
}

}  // namespace editor
