#pragma once
// Effect nodes: "swarm" (a cloud of wire cubes, star discs or wire orbs drifting on
// slow wobbles) and "knot" (a chain of wire cubes running along a six-lobed rosette).
// Nothing is kept between frames: every particle and bead is a function of the node's
// stored columns, its id, its world position at t and t itself.
#include "rt/value.h"

namespace rt {

// Hash noise in [0, 1).
double fx_hash(double x, double y);
// A rainbow colour of hue angle h (radians) and brightness k (1 for full).
double fx_hue(double h, double k);

struct KnotPoint {
    double x, y, z, u;  // offset from the node, curve parameter in [0, 1)
};
KnotPoint knot_pos(double row, double k, double t);
double knot_col(double row, double u, double t);

// Every shown swarm and knot of the current namespace; `native`: the native pass has
// drawn the knots and the orbs already. The editor's view (`ed`) rings a selected node.
void draw_effects(double t, bool ed, bool native);
void draw_swarm_sw(double row, double x, double y, double z, double t, bool native);
void draw_knot_sw(double row, double x, double y, double z, double t);
void draw_swarm_native(double row, double x, double y, double z, double t);
void draw_knot_native(double row, double x, double y, double z, double t);

}  // namespace rt
