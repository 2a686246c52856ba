/*
 * Builds the pieces of the demo's levels as nodes of the current scene, so a scene must have been
 * begun before any maker runs. ag_box is the base for walls, lintels, doors, floor tiles, pickups
 * and consoles, while guards, lights and the exit trigger add their own node type and fill its
 * columns directly. Details such as a lock, a weapon or a patrol go into the "ex" column as
 * key=value pairs joined by semicolons. The makers share no state apart from the scene itself.
 */
#include "editor/demos/agent_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/import/import_nodes.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/value.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

// Only the wall thickness is a half extent; the piece length, door height and tile size are full
// measures and are halved where a box is made.
constexpr double kWallHalfThick = 0.15, kMaxPiece = 8, kDoorHeight = 2.2, kMaxTile = 10;

void place(double row, double x, double y, double z, double sx, double sy, double sz) {
    nd_set_each(row, {{"px", num(x)}, {"py", num(y)}, {"pz", num(z)}, {"sx", num(sx)}, {"sy", num(sy)}, {"sz", num(sz)}});
}

std::string num_text(double v) { return rt::display(num(v)); }

}  // namespace

double ag_box(std::string_view name, double x, double y, double z, double sx, double sy, double sz, double col,
              std::string_view tag) {
    double row = rt::nd_add(text("box"), text(name), 0);
    place(row, x, y, z, sx, sy, sz);
    rt::nd_set(row, "col", num(col));
    rt::nd_set(row, "tag", text(tag));
    return row;
}

// The centre sits half the height above the floor, which is negative because y grows downward: a
// height of 1.4 gives y = -0.7 and a half height of 0.7.
double ag_block(std::string_view name, double x, double z, double sx, double sz, double height, double col) {
    return ag_box(name, x, -(height * 0.5), z, sx, height * 0.5, sz, col, "solid");
}

void ag_wall(double x1, double z1, double x2, double z2, double height, double col) {
    double dx = x2 - x1, dz = z2 - z1;
    bool along_x = std::fabs(dx) >= std::fabs(dz);
    double len = along_x ? std::fabs(dx) : std::fabs(dz);
    // Rounding up keeps pieces within the limit, and the minimum of 1 avoids dividing by zero on a
    // wall of no length. A wall of 84 units gives ceil(10.5) = 11 pieces with a half length of
    // about 3.82.
    double n = std::max(1.0, std::ceil(len / kMaxPiece)), half = (len / n) * 0.5;
    for (double k = 0; k < n; k++) {
        // The midpoint of piece k as a fraction of the wall; with two pieces these are 0.25 and
        // 0.75.
        double f = (k / n + (k + 1) / n) * 0.5;
        ag_box("Wall", x1 + dx * f, -(height * 0.5), z1 + dz * f, along_x ? half : kWallHalfThick, height * 0.5,
               along_x ? kWallHalfThick : half, col, "solid");
    }
}

// Splits the wall round a gap of 1 unit either side of the door's centre. The first piece ends at
// the centre minus 1, so the end with the smaller coordinate has to come first. For z from -22 to
// -14 and t = 0.5 the centre is -18, and the pieces cover -22 to -19 and -17 to -14.
double ag_wall_door(double x1, double z1, double x2, double z2, double t, double height, double col,
                    std::string_view lock) {
    double dx = x2 - x1, dz = z2 - z1;
    bool along_x = std::fabs(dz) <= std::fabs(dx);
    double cx = x1 + dx * t, cz = z1 + dz * t;
    if (along_x) {
        ag_wall(x1, z1, cx - 1, z2, height, col);
        ag_wall(cx + 1, z1, x2, z2, height, col);
    } else {
        ag_wall(x1, z1, x2, cz - 1, height, col);
        ag_wall(x1, cz + 1, x2, z2, height, col);
    }
    // Fills the gap from the door's top to the wall's; a wall lower than the door
    // gives it a negative height, which the caller asked for.
    double m = (height - kDoorHeight) * 0.5;
    // With a height of 3, m is 0.4 and the centre is y = -2.6, so the lintel fills 2.2 to 3 above
    // the floor.
    ag_box("Lintel", cx, -kDoorHeight - m, cz, along_x ? 1 : kWallHalfThick, m, along_x ? kWallHalfThick : 1, col,
           "solid");
    bool locked = lock != "";
    double door = ag_box(locked ? "Locked door" : "Door", cx, -kDoorHeight / 2, cz, along_x ? 1 : 0.08,
                         kDoorHeight / 2, along_x ? 0.08 : 1, locked ? rt::c_rgb(140, 60, 50) : rt::c_rgb(80, 98, 130),
                         modes::tags::door);
    // An unlocked door gets no "ex" text here.
    if (locked) rt::nd_set(door, "ex", text("lock=" + std::string(lock)));
    return door;
}

void ag_room(double x1, double z1, double x2, double z2, double height, double col) {
    ag_wall(x1, z1, x2, z1, height, col);
    ag_wall(x1, z2, x2, z2, height, col);
    ag_wall(x1, z1, x1, z2, height, col);
    ag_wall(x2, z1, x2, z2, height, col);
}

double ag_guard(std::string_view name, double x, double z, double yaw, double weapon, std::string_view look,
                std::string_view patrol) {
    double row = rt::nd_add(text("actor"), text(name), 0);
    place(row, x, 0, z, 0.3, 0.9, 0.3);
    rt::nd_set(row, "ry", num(yaw));
    rt::nd_set(row, "tag", text(modes::tags::guard));
    rt::nd_set(row, "c", num(0));
    rt::nd_set(row, "col", num(modes::gd_colors(look)[0]));
    // A patrolling guard ends up with, for example, "weapon=2;look=guard;patrol=0_6_0_26_0_-18".
    // The route joins its numbers with underscores, so it cannot be mistaken for another pair.
    std::string ex = "weapon=" + num_text(weapon) + ";look=" + std::string(look);
    if (patrol != "") ex += ";patrol=" + std::string(patrol);
    rt::nd_set(row, "ex", text(ex));
    return row;
}

double ag_pick(std::string_view item, double x, double z, double amount) {
    double row = ag_box("Pickup " + std::string(item), x, -0.15, z, 0.15, 0.15, 0.15, rt::c_rgb(240, 200, 60),
                        "pickup");
    std::string ex = "item=" + std::string(item);
    if (amount > 0) ex += ";amount=" + num_text(amount);
    rt::nd_set(row, "ex", text(ex));
    return row;
}

double ag_console(std::string_view name, double x, double z, double yaw) {
    double row = ag_box(name, x, -0.6, z, 0.45, 0.6, 0.3, rt::c_rgb(92, 98, 106), modes::tags::console);
    rt::nd_set(row, "ry", num(yaw));
    rt::nd_set(row, "ex", text("hp=60"));
    // Rests on the console's top and is not turned with it.
    ag_box(std::string(name) + " screen", x, -1.22, z, 0.4, 0.04, 0.26, rt::c_rgb(60, 220, 120), "deco");
    return row;
}

double ag_exit(double x, double z) {
    ag_box("Extraction pad", x, -0.02, z, 1.4, 0.02, 1.4, rt::c_rgb(60, 200, 90), "deco");
    double row = rt::nd_add(text("trigger"), text("Extraction"), 0);
    // The box reaches from 2.5 above the floor to 0.5 below it, over the same square as the pad.
    place(row, x, -1, z, 1.4, 1.5, 1.4);
    rt::nd_set(row, "a", num(0));  // fires on every entry, not only the first
    rt::nd_set(row, "txt", text("exit"));
    return row;
}

double ag_light(double x, double y, double z, double col, double intensity, double range) {
    double row = rt::nd_add(text("light"), text("Light"), 0);
    nd_set_each(row, {{"px", num(x)}, {"py", num(y)}, {"pz", num(z)}, {"col", num(col)}, {"a", num(intensity)},
                      {"b", num(range)}});
    return row;
}

void ag_floor(double hw, double hd, double col) {
    // Tile counts round up so that the tiles fill the area exactly. For hw = 42 there are
    // ceil(8.4) = 9 across, each with a half width of 42 / 9, about 4.67. A half size of 0 gives a
    // count of 0 and no tiles.
    double nx = std::ceil(hw * 2 / kMaxTile), nz = std::ceil(hd * 2 / kMaxTile);
    double tw = hw / nx, td = hd / nz;
    auto darker = [](double channel) { return std::min(255.0, channel * 0.9); };
    // Splits the colour number into red, green and blue and takes a tenth off each, so 84, 92, 70
    // becomes 75.6, 82.8, 63 before c_rgb packs it again.
    double dark = rt::c_rgb(darker(std::floor(col / 65536)), darker(std::fmod(std::floor(col / 256), 256)),
                            darker(std::fmod(col, 256)));
    for (double i = 0; i < nx; i++)
        for (double j = 0; j < nz; j++)
            ag_box("Floor", -hw + tw * (2 * i + 1), 0.02, -hd + td * (2 * j + 1), tw, 0.02, td,
                   std::fmod(i + j, 2) == 0 ? col : dark, "deco");
}

}  // namespace editor
