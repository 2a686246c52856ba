#pragma once
// The Vesk Agent demo's building kit. Every maker appends nodes at the root of the
// current scene and gives the row of the node named in its comment. World units: y
// grows downward (the floor is y = 0), box sizes are half extents, yaw in radians,
// colours are colour numbers.
#include <string_view>

namespace editor {

// ---- Level geometry --------------------------------------------------------------------
// A box with the box defaults, then position, half size, colour and tag.
double ag_box(std::string_view name, double x, double y, double z, double sx, double sy, double sz, double col,
              std::string_view tag);
// A solid box of the given height standing on the floor.
double ag_block(std::string_view name, double x, double z, double sx, double sz, double height, double col);
// A straight wall on the floor, cut into equal "Wall" pieces of at most 8 units, 0.3
// thick; it runs along x when |dx| >= |dz|.
void ag_wall(double x1, double z1, double x2, double z2, double height, double col);
// A wall with a 2-unit gap at fraction t, a lintel over it and a door (locked when lock
// is not ""); the door's row.
double ag_wall_door(double x1, double z1, double x2, double z2, double t, double height, double col,
                    std::string_view lock);
// The four walls of a rectangle: z1 side, z2 side, x1 side, x2 side.
void ag_room(double x1, double z1, double x2, double z2, double height, double col);

// ---- Objects ---------------------------------------------------------------------------
// A guard in the look's palette; patrol "" leaves it standing.
double ag_guard(std::string_view name, double x, double z, double yaw, double weapon, std::string_view look,
                std::string_view patrol);
// A pickup of the item; an amount of 0 or less names none.
double ag_pick(std::string_view item, double x, double z, double amount);
// An alarm console and its screen; the console's row.
double ag_console(std::string_view name, double x, double z, double yaw);
// The extraction pad and the trigger that ends the mission; the trigger's row.
double ag_exit(double x, double z);
double ag_light(double x, double y, double z, double col, double intensity, double range);
// Checkered floor tiles of at most 10 by 10 over -hw..hw by -hd..hd, alternating the
// colour and a darker one.
void ag_floor(double hw, double hd, double col);

}  // namespace editor
