#pragma once
// Icon names by node kind and file extension, file colours, and the icon painter.
#include <string_view>

#include "runtime/value.h"

namespace rt {

std::string_view kind_icon(std::string_view kind);
std::string_view ext_icon(std::string_view ext);
double ext_col(std::string_view ext);
// Non-text kinds and extensions match no row.
std::string_view kind_icon(const Value& kind);
std::string_view ext_icon(const Value& ext);
double ext_col(const Value& ext);

// Draws the named icon centred on (cx, cy); a name outside the set draws nothing.
void icon_draw(std::string_view name, double cx, double cy, double size, double colour);

}  // namespace rt
