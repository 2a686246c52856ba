#pragma once
// The shooter mode's shared state: difficulty, the weapon table and the damage the
// player takes. Weapons are numbered 0 unarmed, 1 pistol, 2 smg, 3 rifle, 4 shotgun.
#include <string_view>

#include "rt/value.h"

namespace modes {

// gv_difficulty limited to 0..2, not rounded.
double fps_diff();
// A stat of the weapon table ("dmg", "rate", "mag", "spread", "pellets", "silent",
// "reload", "auto", "maxres", "tip"), 0 for any other name. The index is limited to
// 0..4 and truncated.
double fps_wget(double w, std::string_view stat);
// Display name ("PK9 Silenced") and item key ("pistol") of a weapon, index limited.
std::string_view fps_wname(double w);
std::string_view fps_wkey(double w);
// The player takes dmg: armour absorbs up to 80 % of it first; at 0 health the
// player is dead. Nothing happens once dead.
void fps_hurt(double dmg);

}  // namespace modes
