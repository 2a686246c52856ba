#include "gfx/blend_rows.h"

namespace gfx {

void blend_row_unit(uint32_t* row, int64_t n, const Blend& blend, float a) {
    blend_row_lanes<VectorLanes>(row, n, blend, a);
}

}  // namespace gfx
