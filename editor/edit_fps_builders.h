#pragma once
// The few shooter builders the shooter-stage objects reuse: the box and wall-with-door
// builders of the shooter demo. The demo module takes these over when it lands.
#include <string_view>

#include "runtime/value.h"

namespace editor {

double rgb(double r, double g, double b);

// A top-level box with the box defaults, then position, half size, colour and tag.
double ag_box(std::string_view name, double x, double y, double z, double sx, double sy, double sz, double col,
              std::string_view tag);

// A straight wall on the ground with a 2-unit door opening t of the way along; gives
// the door's row.
double ag_wall_door(double x1, double z1, double x2, double z2, double t, double height, double col,
                    std::string_view lock);

}  // namespace editor
