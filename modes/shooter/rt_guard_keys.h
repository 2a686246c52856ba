#pragma once
// State keys of the shooter's guards: the guard table, one list per column and one
// index per guard. The world's solids and effects keep theirs in
// modes/common/rt_world_keys.h.
#include <string_view>

namespace modes::keys {

// The guard table: "gd_" + column, the 23 columns in their fixed order.
inline constexpr std::string_view gd_node = "gd_node", gd_hp = "gd_hp", gd_st = "gd_st", gd_an = "gd_an";
inline constexpr std::string_view gd_at = "gd_at", gd_ph = "gd_ph", gd_cd = "gd_cd", gd_los = "gd_los";
inline constexpr std::string_view gd_lc = "gd_lc", gd_lx = "gd_lx", gd_lz = "gd_lz", gd_pi = "gd_pi";
inline constexpr std::string_view gd_hz = "gd_hz", gd_ht = "gd_ht", gd_df = "gd_df", gd_drop = "gd_drop";
inline constexpr std::string_view gd_fl = "gd_fl", gd_aim = "gd_aim", gd_yaw = "gd_yaw", gd_shots = "gd_shots";
inline constexpr std::string_view gd_pool = "gd_pool", gd_hx = "gd_hx", gd_hz0 = "gd_hz0";
inline constexpr std::string_view gd_prefix = "gd_";
inline constexpr std::string_view gd_columns[] = {
    "node", "hp", "st", "an", "at", "ph", "cd", "los", "lc", "lx", "lz", "pi",
    "hz", "ht", "df", "drop", "fl", "aim", "yaw", "shots", "pool", "hx", "hz0",
};

}  // namespace modes::keys
