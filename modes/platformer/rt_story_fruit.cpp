// Fruit and the tongue: eating counts toward the goal (three for the lucky kind and
// for melons), hearts give petals back, the chime climbs a scale through a combo, and
// the tongue's tip licks fruit and swallows enemies.
#include <cmath>
#include <string>

#include "base/f64_int.h"
#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/store.h"

namespace modes {

namespace {

namespace k = keys;
using lists::item;

// Decides what eating a fruit is worth and where the tongue's tip is. sy_eat_fruit is reached from
// sy_tongue_check and from the hero's own pick-up loop; it updates the counters and can move the
// page from play to clear. The tip is worked out afresh from the stored hero position, facing and
// tongue timer, so those must be stored before the check runs.
constexpr double kMelon = 3, kHeart = 4, kSpiky = 2;
constexpr double kChimeScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
constexpr double kTongueTime = 0.3, kTongueReach = 3.3, kPi = 3.14159;
// Squared distances, compared without a square root: 0.75 units for enemies and 0.8 for fruit.
constexpr double kEnemyReach2 = 0.5625, kFruitReach2 = 0.64;

std::string state_text(std::string_view dflt) {
    return rt::display(rt::get_value(k::sy_state.name, rt::text(dflt)));
}

double sq(double v) { return v * v; }

}  // namespace

// The flag is cleared first, so a fruit licked by the tongue is skipped by the body's pick-up loop
// later in the same step.
void sy_eat_fruit(double i) {
    lists::set(k::fr_on, i, 0);
    double kind = item(k::fr_k, i), x = item(k::fr_x, i), y = item(k::fr_y, i);
    if (kind == kHeart) {
        // Capped at a full flower: 7 petals become 8, not 9. A heart then returns before the fruit
        // count and the combo.
        rt::put(k::sy_petals, rt::min(8, rt::get(k::sy_petals) + 2));
        sy_sfx("heart", 0.8, 1.0);
        sy_hearts(x, y, 14);
        sy_popup(x, y - 0.8, "+2 petals", rt::c_rgb(255, 110, 160));
        return;
    }
    double m = kind == rt::get(k::sy_lucky) ? 3 : 1;
    if (kind == kMelon) {
        rt::put(k::sy_melons, rt::get(k::sy_melons) + 1);
        // A maximum, not a product: a melon that is also the lucky kind still counts 3.
        m = rt::max(m, 3);
    }
    rt::put(k::sy_fruits, rt::get(k::sy_fruits) + m);
    double n = rt::get(k::sy_combo_note);
    // The note number wraps every ten: 13 picks entry 3, which is 5 semitones. Twelve semitones
    // double the pitch factor from 0.5 to 1.
    double step = kChimeScale[base::f64_to_int<size_t>(rt::clampf(n - 10 * std::floor(n / 10), 0, 9))];
    sy_sfx("chime", 0.5, 0.5 * std::pow(2, step / 12));
    sy_sfx("nom", 0.7, 0.95 + 0.15 * rt::rand01());
    rt::put(k::sy_combo_note, n + 1);
    rt::put(k::sy_combo_t, 1.2);
    rt::put(k::sy_full, 0.25);
    sy_hearts(x, y, 6);
    if (m > 1) {
        sy_sfx("sparkle", 0.7, 1.0);
        sy_stars(x, y, 18, rt::c_rgb(255, 230, 120));
        sy_popup(x, y - 0.8, kind == kMelon ? "Melon! +3" : "Lucky! +3", rt::c_rgb(255, 170, 60));
    }
    // The state test lets the clear start once; fruit eaten afterwards does not restart its timer.
    if (rt::get(k::sy_fruits) >= rt::get(k::sy_goal) && state_text("") == k::page_play) {
        rt::put(k::sy_state, rt::text(k::page_clear));
        rt::put(k::sy_state_t, 0);
        sy_sfx("clear", 0.9, 1.0);
    }
}

std::array<double, 2> sy_tongue_tip() {
    double u = rt::clampf(rt::get(k::sy_tongue) / kTongueTime, 0, 1);
    // Half a sine wave sends the tongue out and back: at 0.15 seconds u is 0.5 and the reach is
    // the full 3.3.
    double reach = kTongueReach * std::sin(kPi * u);
    double face = rt::get(k::sy_face);
    double mx = rt::get(k::sy_px) + 0.55 * face, my = rt::get(k::sy_py) - 0.35;
    // 0.6 across and 0.8 up keep the length unchanged, as their squares add up to 1.
    if (rt::get(k::sy_tongue_up) > 0.5) return {mx + 0.6 * face * reach, my - 0.8 * reach};
    return {mx + face * reach, my};
}

// One enemy ends the lick: the hit flag blocks later checks until a new lick resets it. Fruit does
// not set the flag, so one lick can take several.
void sy_tongue_check() {
    if (rt::get(k::sy_tongue_hit) > 0.5) return;
    auto [tx, ty] = sy_tongue_tip();
    for (double i = 0; i < rt::list_len(k::en_x); i++) {
        if (!(item(k::en_on, i) > 0.5) || !(sq(item(k::en_x, i) - tx) + sq(item(k::en_y, i) - ty) < kEnemyReach2))
            continue;
        rt::put(k::sy_tongue_hit, 1);
        if (item(k::en_k, i) == kSpiky) {
            sy_stars(tx, ty, 8, rt::c_rgb(255, 160, 90));
        } else {
            sy_kill_enemy(i, "eat");
            sy_popup(tx, ty - 0.8, "Gulp! +egg", rt::c_rgb(120, 200, 160));
        }
        return;
    }
    for (double i = 0; i < rt::list_len(k::fr_x); i++) {
        if (item(k::fr_on, i) > 0.5 && sq(item(k::fr_x, i) - tx) + sq(item(k::fr_y, i) - ty) < kFruitReach2)
            sy_eat_fruit(i);
    }
}

}  // namespace modes
