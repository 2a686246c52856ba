// The shooter's state accessors: difficulty, the weapon table, weapon ownership and
// ammunition, and the damage the player takes.
#include <string>
#include <string_view>

#include "base/f64_int.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/core.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// One row of the weapon table: a stat's name and its value for weapons 0 to 4. The same index
// picks the weapon in each row, in kNames and in kItemKeys, so a change of weapon order must be
// made in all of them.
struct Stat {
    std::string_view name;
    double by_weapon[5];
};

// clang-format off
constexpr Stat kWeaponTable[] = {
    {"dmg",     {26, 34, 18, 26, 14}},
    {"rate",    {0.42, 0.26, 0.085, 0.11, 0.8}},
    {"mag",     {0, 7, 30, 30, 5}},
    {"spread",  {0, 0.006, 0.032, 0.012, 0.065}},
    {"pellets", {1, 1, 1, 1, 6}},
    {"silent",  {1, 1, 0, 0, 0}},
    {"reload",  {0, 1.1, 1.4, 1.6, 2}},
    {"auto",    {0, 0, 1, 1, 0}},
    {"maxres",  {0, 84, 240, 240, 40}},
    {"tip",     {0, 0.36, 0.33, 0.47, 0.5}},
};
// clang-format on
constexpr std::string_view kNames[] = {"Slappers", "PK9 Silenced", "Vole SMG", "D5 Assault Rifle", "Riot Shotgun"};
constexpr std::string_view kItemKeys[] = {"unarmed", "pistol", "smg", "rifle", "shotgun"};
constexpr std::string_view kRanks[] = {"Agent", "Special Agent", "Elite Agent"};

// Limited to 0..4, then truncated; NaN is weapon 0.
int weapon_slot(double w) { return static_cast<int>(base::f64_to_int<int64_t>(rt::clampf(w, 0, 4))); }

}  // namespace

// Joins the prefix and the number's display text, which gives each weapon its own store key for
// ownership, magazine and reserve.
std::string keys::indexed(std::string_view prefix, double n) {
    std::string key(prefix);
    rt::display(key, rt::num(n));
    return key;
}

bool fps_on() { return rt::flag(keys::fps_on); }

double fps_diff() { return rt::clampf(rt::get(keys::gv_difficulty), 0, 2); }

// Searches the rows by name. The weapon is limited by weapon_slot, so weapon 7 reads the shotgun's
// column.
double fps_wget(double w, std::string_view stat) {
    for (const Stat& s : kWeaponTable)
        if (s.name == stat) return s.by_weapon[weapon_slot(w)];
    // A stat name that no row carries reads as 0.
    return 0;
}

std::string_view fps_wname(double w) { return kNames[weapon_slot(w)]; }
std::string_view fps_wkey(double w) { return kItemKeys[weapon_slot(w)]; }

std::string_view fps_diff_name(double d) {
    return kRanks[static_cast<int>(base::f64_to_int<int64_t>(rt::clampf(d, 0, 2)))];
}

// The search starts at 1, so "unarmed" gives -1 like a text that names no weapon, and callers can
// test for w > 0.
double fps_wfromkey(const Value& key) {
    for (int w = 1; w <= 4; w++)
        if (rt::eq(key, rt::text(kItemKeys[w]))) return w;
    return -1;
}

// Weapon 0 needs no store entry, so the player is never without something to switch to.
bool fps_owns(double w) { return w == 0 || rt::get(keys::indexed(keys::fp_own, w), 0) > 0.5; }
double fps_mag(double w) { return rt::get(keys::indexed(keys::fp_mag, w), 0); }
double fps_res(double w) { return rt::get(keys::indexed(keys::fp_res, w), 0); }

// True only when the weapon was not owned before; take() uses this to choose its message and to
// switch weapons.
bool fps_give(double w, double n) {
    bool had = fps_owns(w);
    rt::put(keys::indexed(keys::fp_own, w), 1);
    std::string res = keys::indexed(keys::fp_res, w);
    if (!had) {
        // A new weapon's rounds fill the magazine first and the rest goes to the reserve: a pistol
        // with 14 rounds starts with 7 and 7.
        double m = rt::min(n, fps_wget(w, "mag"));
        rt::put(keys::indexed(keys::fp_mag, w), m);
        rt::put(res, rt::min(fps_wget(w, "maxres"), n - m));
    } else {
        // The magazine of an owned weapon is left alone. Rounds above maxres are lost, so 80 + 14
        // pistol rounds end at 84.
        rt::put(res, rt::min(fps_wget(w, "maxres"), rt::get(res, 0) + n));
    }
    return !had;
}

void fps_hurt(double dmg) {
    // Without this, a hit on a dead player would set the death clock back to 0.
    if (rt::flag(keys::fp_dead)) return;
    double a = rt::get(keys::fp_armor);
    if (a > 0) {
        // Armour takes up to 80 percent of a hit, as far as it lasts: with 10 armour a hit of 20
        // loses 10 to the armour, not 16, and the other 10 goes to health.
        double absorbed = rt::min(a, 0.8 * dmg);
        rt::put(keys::fp_armor, a - absorbed);
        dmg -= absorbed;
    }
    double hp = rt::get(keys::fp_hp) - dmg;
    rt::put(keys::fp_hp, hp);
    rt::put(keys::fp_hurt_t, 0.35);
    rt::put(keys::fp_show_t, 3);
    if (hp <= 0) {
        rt::put(keys::fp_dead, 1);
        rt::put(keys::fp_dead_t, 0);
        rt::put(keys::fp_hp, 0);
    }
}

}  // namespace modes
