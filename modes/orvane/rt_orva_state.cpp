// The mode's spine: on and title tests, entry, exit, the list names and the title
// screen's glyph rain.
#include <cmath>
#include <string>
#include <vector>

#include "modes/common/rt_lists.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "runtime/state_store.h"

namespace modes {

using namespace orva;

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// The title track: a name of ours under "music/" that holds "标题", so the level-music
// queue leaves it out.
constexpr std::string_view kTitleTrack = "标题.ogg";

// The manifest and the caches belong to the project they were loaded from: a project
// opened later in the same run loads its own. Score and hit points still carry.
bool assets_current() {
    if (!rt::flag(keys::ov_assets)) return false;
    return rt::display(rt::get_value(keys::ov_assets_root)) == rt::display(rt::get_value(rt::keys::proj_root));
}

// Marks every cache entry stale (none): the store cannot drop a key, and a cache
// lookup treats none as absent.
void forget_caches() {
    std::vector<std::string> stale;
    for (const auto& [key, entry] : runtime::state_store()) {
        for (std::string_view prefix : keys::kCachePrefixes)
            if (std::string_view(key).starts_with(prefix)) stale.emplace_back(key);
    }
    for (const std::string& key : stale) rt::put(key, Value::none());
}

}  // namespace

bool orva_on() { return rt::get(keys::ov_on) > 0.5; }

bool ov_is_title() { return is_text(rt::get_value(keys::ov_screen.name, rt::empty_text()), "title"); }

Value ov_list_names() {
    Value out = rt::list_new();
    for (std::string_view name : keys::kListNames) out = rt::list_append(out, rt::text(name));
    return out;
}

void orva_enter() {
    for (std::string_view name : keys::kListNames) rt::list_clear(name);
    rt::put(keys::ov_on, 1);
    rt::put(keys::ov_screen, option(keys::opt_screen));
    rt::put(keys::ov_t, 0);
    rt::put(keys::ov_fade, 0);
    rt::put(keys::ov_warp_t, -1);
    rt::put(keys::ov_dlg, rt::empty_text());
    if (!assets_current()) {
        if (rt::flag(keys::ov_assets)) {
            forget_caches();
            rt::list_clear(keys::ov_mq);  // the old project's tracks
        }
        rt::put(keys::ov_assets_root, rt::get_value(rt::keys::proj_root));
        ov_load_assets();
    }
    rt::plat_pfx_clear();
    rt::plat_pfx_max(3000);
    rt::plat_post(1, 1, 0, 0, 0);
    rt::plat_frame_blur(rt::to_number(option(keys::opt_blur)));
    if (ov_is_title())
        ov_title_setup();
    else
        ov_load_level(option_text(keys::opt_level));
}

void orva_leave() {
    if (rt::get(keys::ov_on) > 0.5) {
        double roll = rt::get(keys::ov_roll_v);
        if (roll >= 0) rt::plat_sample_stop(roll);
        rt::put(keys::ov_roll_v, -1);
        for (double i = 0; i < rt::list_len(keys::sp_v); i++) {
            double v = lists::item(keys::sp_v, i);
            if (v >= 0) rt::plat_sample_stop(v);
        }
    }
    rt::put(keys::ov_on, 0);
}

void ov_title_setup() {
    ov_play_music(rt::text(kTitleTrack), 1.0);
    ov_sfx("orvane", 1, 1);
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++) {
            rt::list_push(keys::sg_r, rt::num(r));
            rt::list_push(keys::sg_c, rt::num(c));
            int letter = static_cast<int>(std::floor(rand01() * 25.99));
            rt::list_push(keys::sg_ch, rt::text(kAlphabet.substr(letter, 1)));
            double q = std::floor(rand01() * 4.99);
            rt::list_push(keys::sg_roll, rt::num(q * 1.5708));
        }
}

}  // namespace modes
