/*
 * Builds boxes and walls with a door out of scene nodes. ag_wall_door works in distances along the
 * wall and turns each part into an ag_box call, which adds the node and writes its columns. Up is
 * negative y, so a part standing on the ground has its centre at minus its half height. Both
 * builders return a row, so that the caller can set further columns on it.
 */
#include "editor/edit_fps_builders.h"

#include <algorithm>
#include <cmath>

#include "rt/rt_scene.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

using rt::num;
using rt::text;

// Packs channels of 0 to 255 into one number, red highest: rgb(0, 1, 2) is 258. Nothing is
// clamped, so a channel above 255 spills into the next one.
double rgb(double r, double g, double b) { return r * 65536 + g * 256 + b; }

double ag_box(std::string_view name, double x, double y, double z, double sx, double sy, double sz, double col,
              std::string_view tag) {
    double row = rt::nd_add(text("box"), text(name), 0);
    const double v[7] = {x, y, z, sx, sy, sz, col};
    const std::string_view c[7] = {"px", "py", "pz", "sx", "sy", "sz", "col"};
    for (int i = 0; i < 7; i++) rt::nd_set(row, c[i], num(v[i]));
    rt::nd_set(row, "tag", text(tag));
    return row;
}

double ag_wall_door(double x1, double z1, double x2, double z2, double t, double height, double col,
                    std::string_view lock) {
    // Walls run along x or z only, with a tie going to x. A slanted request is flattened onto the
    // middle of its shorter axis: (0, 0) to (6, 2) becomes a 6-unit wall along x at z = 1.
    bool along_x = std::fabs(x2 - x1) >= std::fabs(z2 - z1);
    double a0 = along_x ? x1 : z1, a1 = along_x ? x2 : z2, across = along_x ? (z1 + z2) / 2 : (x1 + x2) / 2;
    // The sign lets the ends come in either order while t still counts from the first one.
    double dir = a1 >= a0 ? 1 : -1, len = std::fabs(a1 - a0);
    double door = t * len;  // distance of the opening's centre from the first end
    // A box centred at distance d along the wall with half length hl.
    auto box = [&](std::string_view name, double d, double hl, double y, double hy, double half_t, double c,
                   std::string_view tag) {
        double along = a0 + dir * d;
        return along_x ? ag_box(name, along, y, across, hl, hy, half_t, c, tag)
                       : ag_box(name, across, y, along, half_t, hy, hl, c, tag);
    };
    const double sides[2][2] = {{0, door - 1}, {door + 1, len}};
    for (const auto& s : sides) {
        double span = s[1] - s[0];
        // An opening near an end leaves no wall there: with len 8 and t 0.1 the first side would
        // run from 0 to -0.2 and is skipped.
        if (span <= 0) continue;
        // Splits a side into equal pieces of at most 8 units: a span of 20 gives 3 pieces of about
        // 6.67.
        double pieces = std::max(1.0, std::ceil(span / 8)), piece = span / pieces;
        for (double i = 0; i < pieces; i++)
            box("Wall", s[0] + piece * (i + 0.5), piece / 2, -height / 2, height / 2, 0.15, col, "solid");
    }
    // Fills the gap above the 2.2-high opening. For height 3.2 the centre is -2.7 and the half
    // height 0.5, so it spans -3.2 to -2.2.
    if (height > 2.2) box("Lintel", door, 1, -(2.2 + height) / 2, (height - 2.2) / 2, 0.15, col, "solid");
    bool locked = !lock.empty();
    double row = box(locked ? "Locked door" : "Door", door, 1, -1.1, 1.1, 0.08,
                     locked ? rgb(140, 60, 50) : rgb(80, 98, 130), "door");
    if (locked) rt::nd_ex_set(row, "lock", text(lock));
    return row;
}

}  // namespace editor
