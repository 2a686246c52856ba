// The inspector's blocks of the procedural kinds (swarm, knot) and the hint of every
// plain kind.
#include "editor/inspector_rows.h"
#include "editor/prop_fields.h"

namespace editor::insp {

double swarm_block(double x, double T, double w, double row) {
    double half = half_of(w);
    prop_num("Count", x, T, half, row, "a", 1, 400, 1, "int");
    prop_num("Radius", x + half, T, half, row, "b", 0.1, 500, 0.05, "");
    column_choice("insp_swarm", x, T + 30, w, "Shape", row, "c", {"wire cubes", "stars (points)", "orbs (spheres)"});
    prop_num("Drift", x, T + 60, half, row, "d", 0, 5, 0.005, "");
    // A swarm's options are off when absent, so turning one off removes it.
    option_check("insp_rainbow", x + half + 4, T + 64, "Rainbow", row, "rainbow", "0", "");
    option_check("insp_flat", x, T + 90, "Flat (a disc, not a ball)", row, "flat", "0", "");
    return T + 116;
}

double knot_block(double x, double T, double w, double row) {
    double half = half_of(w);
    prop_num("Count", x, T, half, row, "a", 1, 120, 1, "int");
    prop_num("Speed", x + half, T, half, row, "d", -2, 2, 0.002, "");
    prop_num("Outer", x, T + 30, half, row, "b", 0.1, 200, 0.02, "");
    prop_num("Inner", x + half, T + 30, half, row, "c", 0, 200, 0.02, "");
    // A knot's chain is rainbow unless told otherwise, so off is stored as "0".
    option_check("insp_rainbow2", x, T + 60, "Rainbow chain", row, "rainbow", "1", "0");
    return T + 86;
}

double plain_block(double x, double T, double w, std::string_view kind) {
    std::string_view text = kind == "plane"   ? "Tag `solid` makes a box or plane collide with the player."
                            : kind == "empty" ? "A group: children follow its position and Y rotation."
                                              : "Tag `solid` makes it collide with the player.";
    hint(x, T, w, 11, text);
    return T + 30;
}

}  // namespace editor::insp
