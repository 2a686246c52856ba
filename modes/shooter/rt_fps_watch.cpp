// The mission status screen drawn over the paused view: a device face listing the
// objectives, the statistics and the keys. It only draws.
#include <cmath>
#include <string>

#include "modes/common/rt_nodes.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core.h"
#include "rt/raster.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

}  // namespace

// The face is at most 560 by 380, shrinks to leave 20 on each side and is centred: in an area of
// 800 by 600 its corner is 120 across and 110 down. Text and lines are placed from that corner and
// size.
void fps_watch(double x, double y, double w, double h) {
    const double ink = c_rgb(30, 40, 24);
    double pw = rt::min(560, w - 40), ph = rt::min(380, h - 40);
    double px = x + (w - pw) / 2, py = y + (h - ph) / 2;
    rt::Raster& r = rt::raster();
    // The dimming goes first, then the frames from the outermost to the face, because each covers
    // the middle of the one before.
    r.rect(x, y, w, h, 0, 0.55);
    r.rrect(px - 14, py - 14, pw + 28, ph + 28, 40, c_rgb(150, 150, 158), 1);
    rt::g_rrect(px - 6, py - 6, pw + 12, ph + 12, 32, c_rgb(40, 40, 44));
    rt::g_rrect(px, py, pw, ph, 26, c_rgb(150, 175, 120));
    rt::g_text(px + 30, py + 24, 20, ink, "MISSION STATUS");
    std::string name = rt::display(rt::sc_get("name", rt::empty_text()));
    rt::g_text_r(px + pw - 30, py + 28, 13, ink, name + "  /  " + std::string(fps_diff_name(fps_diff())));
    r.hline(px + 30, py + 54, pw - 60, ink, 0.8);

    static constexpr std::string_view kLabels[] = {"a", "b", "c", "d", "e", "f"};
    double n = rt::list_len(keys::fp_obj);
    for (double i = 0; i < n; i++) {
        Value e = rt::list_get(keys::fp_obj, i);
        // The exit objective is shown as INCOMPLETE even when its flag is set.
        bool done = rt::to_num(rt::list_get(keys::fp_objdone, i)) > 0.5 && !rt::eq(e, rt::text("exit"));
        double row = py + 70 + 26 * i;
        // There are six letters, so the index stops at 5: a seventh objective is also labelled f
        // instead of reading past the array.
        std::string line = std::string(kLabels[static_cast<int>(rt::min(i, 5))]) + ".  " + fps_obj_text(e);
        rt::g_text(px + 30, row, 14, ink, line);
        if (done) rt::g_text_r(px + pw - 30, row, 14, c_rgb(20, 90, 20), "COMPLETE");
        else rt::g_text_r(px + pw - 30, row, 14, c_rgb(110, 30, 20), "INCOMPLETE");
    }

    // Time is counted from fp_start. For 125.7 seconds the remainder is 5.7, cut to 5, and the
    // minutes are 2, which shows as 2:05.
    double t = rt::get(rt::keys::game_t) - rt::get(keys::fp_start);
    double s = std::floor(std::fmod(t, 60));
    std::string ss = rt::display(rt::pad2(s));
    // Health and armour can hold fractions after a hit, since armour absorbs a share of it, so
    // both are rounded for display.
    std::string stats = "Time " + num_text(std::floor(t / 60)) + ":" + ss + "    Kills " +
                        num_text(rt::get(keys::fp_kills)) + "    Health " + num_text(std::round(rt::get(keys::fp_hp.name, 0))) +
                        "    Armour " + num_text(std::round(rt::get(keys::fp_armor)));
    rt::g_text(px + 30, py + ph - 76, 13, ink, stats);
    rt::g_text(px + 30, py + ph - 46, 13, ink, "P / Tab / Esc  resume        Q  abort mission");
}

}  // namespace modes
