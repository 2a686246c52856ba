// What the ball does to the things around it, apart from monsters: name tags, dialogs
// and portal questions, the warp a question starts, letter pickups, and the choice of
// the warp target.
#include <cmath>
#include <string>

#include "modes/common/rt_lists.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace modes {

using namespace orva;

namespace {

// A random line of the portal questions; a list without lines asks nothing.
Value portal_question() {
    Value lines = rt::get_value(keys::ov_portal_lines, texts({keys::ov_portal_line_default}));
    double n = rt::length(lines);
    // With 4 lines the factor is 3.999, so the index is 0 to 3.
    Value line = item_value(lines, std::floor(rand01() * (n - 0.001)));
    return line.is_none() ? rt::empty_text() : line;
}

// Turns each bar into a line break. In UTF-8 a bar byte never occurs inside a longer character, so
// changing single bytes leaves other text whole.
std::string replace_bars(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '|') c = '\n';
    return out;
}

void pick_letters() {
    double by = rt::get(keys::ov_by);
    // Runs from the end because picked letters are deleted on the way: a deletion only shifts
    // entries that were already visited.
    for (double i = rt::list_len(keys::sl_x) - 1; i >= 0; i--) {
        // The first test is a flat circle of radius 3, so height needs its own limit: a letter 12
        // or more units above or below the ball stays.
        if (!ov_near_ball(keys::sl_x, keys::sl_z, i, 3) || !(std::fabs(lists::item(keys::sl_y, i) - by) < 12)) continue;
        double pitch = rand01() * 1.9 + 0.1;
        ov_sfx("pickup", 1, pitch);
        rt::put(keys::ov_score, rt::get(keys::ov_score) + 1);
        rt::put(keys::ov_score_font, ov_text_font());
        rt::plat_pfx_burst({lists::item(keys::sl_x, i), lists::item(keys::sl_y, i) - 2, lists::item(keys::sl_z, i), 30, 14, 0.9, 1.4, 0,
                            ov_strobe(i), rt::c_rgb(255, 255, 255), 0, 0.3, 0, -4, 0});
        // All six lists lose the same index, or the remaining letters would mix their fields. This
        // comes last because the burst still reads the position.
        for (std::string_view list : {keys::sl_x, keys::sl_y, keys::sl_z, keys::sl_f, keys::sl_ch, keys::sl_ph}) rt::list_del(list, i);
    }
}

}  // namespace

// Measures along the ground only and ignores height. Squares are compared to spare the root, and
// the edge is outside: with r = 5, an offset of 3 and 4 is not near.
bool ov_near_ball(std::string_view xs, std::string_view zs, double i, double r) {
    double dx = lists::item(xs, i) - rt::get(keys::ov_bx), dz = lists::item(zs, i) - rt::get(keys::ov_bz);
    return dx * dx + dz * dz < r * r;
}

// Uses the same lists and the same radius of 5 as ov_interact, so the two agree on what can be
// talked to.
bool ov_near_talkable() {
    for (double i = 0; i < rt::list_len(keys::sn_x); i++)
        if (ov_near_ball(keys::sn_x, keys::sn_z, i, 5)) return true;
    for (double i = 0; i < rt::list_len(keys::sp_x); i++)
        if (ov_near_ball(keys::sp_x, keys::sp_z, i, 5)) return true;
    return false;
}

double ov_interact(double) {
    bool held = key_down("space");
    bool pad = pad_button(0);
    // The pad button counts only on the call where it goes down, found by comparing with the state
    // stored by the previous call. That state must be replaced after this test, not before.
    bool pressed = key_pressed("space") || (pad && rt::get(keys::ov_pad_a2) < 0.5);
    rt::put(keys::ov_pad_a2, pad ? 1 : 0);

    // With several characters in range the last in the list is taken, not the nearest.
    double ti = -1;
    for (double i = 0; i < rt::list_len(keys::sn_x); i++)
        if (ov_near_ball(keys::sn_x, keys::sn_z, i, 5)) ti = i;
    // Compared with the previous call's character before that is overwritten, so the sound plays
    // once on arrival and not on every call.
    if (ti >= 0 && ti != rt::get(keys::ov_tag_i)) {
        ov_sfx("hover", 0.7, 1);
        rt::put(keys::ov_tag_font, ov_text_font());
    }
    rt::put(keys::ov_tag_i, ti);

    if (pressed) {
        // A character in range takes precedence; portals are asked only when there is none.
        if (ti >= 0) {
            Value dialogs = rt::get_value(keys::ov_dialogs, rt::list_new());
            if (rt::length(dialogs) > 0) {
                Value line = rt::list_index_get(dialogs, lists::item(keys::sn_dlg, ti));
                rt::put(keys::ov_dlg, rt::text(replace_bars(rt::display(line))));
            }
            rt::put(keys::ov_dlg_font, ov_text_font());
            rt::put(keys::ov_talking, 1);
            ov_sfx("start-dialog", 0.8, 1);
        } else {
            for (double i = 0; i < rt::list_len(keys::sp_x); i++) {
                if (!ov_near_ball(keys::sp_x, keys::sp_z, i, 5)) continue;
                rt::put(keys::ov_dlg, portal_question());
                rt::put(keys::ov_dlg_font, ov_text_font());
                rt::put(keys::ov_talking, 1);
                // Remembers that the open text is a portal question, so that closing it starts a
                // warp.
                rt::put(keys::ov_portal_ask, 1);
            }
        }
    }

    // While space is held this block is skipped and the text stays. The first call without it
    // clears the dialog and, after a portal question, starts the warp.
    if (!held && rt::get(keys::ov_talking) > 0.5) {
        rt::put(keys::ov_talking, 0);
        rt::put(keys::ov_dlg, rt::empty_text());
        if (rt::get(keys::ov_portal_ask) > 0.5) {
            rt::put(keys::ov_portal_ask, 0);
            for (double i = 0; i < rt::list_len(keys::sp_x); i++) {
                // The radius is 8 here against 5 for asking, so a ball that drifts a little while
                // the question shows still warps. Setting ov_warp_t to 0 makes the idle test fail
                // for further portals, so one warp starts.
                if (!ov_near_ball(keys::sp_x, keys::sp_z, i, 8) || !(rt::get(keys::ov_warp_t) < 0)) continue;
                ov_sfx("warp", 1, 1);
                rt::put(keys::ov_warp_t, 0);
                rt::put(keys::ov_warp_to, ov_random_level());
            }
        }
    }
    pick_letters();
    return 0;
}

// Draws from the comma-separated targets and tries to avoid the current scene, which is recognised
// by its path ending in the target's base name. A single target is returned even if it is the
// current scene.
Value ov_random_level() {
    std::string value = option_text(keys::opt_warps);
    std::vector<std::string_view> candidates;
    rt::split_bytes(value, ',', candidates);
    std::string current = rt::display(rt::sc_get("path", rt::empty_text()));
    double n = static_cast<double>(candidates.size());
    auto pick = [&]() { return candidates[static_cast<size_t>(std::floor(rand01() * (n - 0.001)))]; };
    for (int tries = 0; tries < 8; tries++) {
        std::string_view c = pick();
        std::string base = rt::p_base(c);
        if (!current.ends_with(base) || n < 2) return rt::text(c);
    }
    // After eight draws that all hit the current scene any target is accepted, so a list naming
    // only that scene cannot loop forever.
    return rt::text(pick());
}

}  // namespace modes
