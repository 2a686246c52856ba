#pragma once
// Icon names by node kind and file extension, file colours, and the icon painter.
#include <span>
#include <string_view>

#include "rt/value.h"

namespace rt {

std::string_view kind_icon(std::string_view kind);
std::string_view ext_icon(std::string_view ext);
double ext_col(std::string_view ext);
// Non-text kinds and extensions match no row.
std::string_view kind_icon(const Value& kind);
std::string_view ext_icon(const Value& ext);
double ext_col(const Value& ext);

// Draws the named icon centred on (cx, cy) in a square of side `size`; gives 0. A name
// outside the set (or not a text) draws nothing; with the logical clip on, an icon
// whose square leaves it is skipped whole.
double icon_draw(std::string_view name, double cx, double cy, double size, double colour);
double icon_draw(const Value& name, double cx, double cy, double size, double colour);
// The 75 names in the order they are tested.
std::span<const std::string_view> icon_names();

}  // namespace rt
