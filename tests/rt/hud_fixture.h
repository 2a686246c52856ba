#pragma once
// Builds 2-D nodes for the HUD tests.
#include <string_view>

#include "rt/rt_scene.h"
#include "rt/value.h"

// A node of a 2-D kind, w x h at the offset (x, y) from its anchor, under the parent
// with id `par` (0 for the canvas); gives its row.
inline double hud_node(std::string_view kind, double x, double y, double w, double h, double par = 0) {
    double row = rt::nd_add(rt::text(kind), rt::text(kind), par);
    rt::nd_set(row, "px", rt::num(x));
    rt::nd_set(row, "py", rt::num(y));
    rt::nd_set(row, "w", rt::num(w));
    rt::nd_set(row, "h", rt::num(h));
    return row;
}
