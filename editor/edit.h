#pragma once
// Steps the edit files share among themselves.
#include <string_view>

#include "runtime/value.h"

namespace editor {

// Puts a new 3-D node at the drop point or the camera target, seated on the ground.
void place_3d(double row, std::string_view kind, bool at_drop);

// px += dx and py += dy of one row (copy and paste offsets).
void nudge(double row, double dx, double dy);

// The offset of a copy or a pasted node: grid_step along x in 3-D, `d2` both ways in 2-D.
void offset_copy(double row, double d2);

}  // namespace editor
