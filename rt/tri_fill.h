#pragma once
// The filled triangle of g_tri_a. Every row whose centre (row + 0.5) lies within the
// triangle's height gets one span, from its left edge to its right edge at the centre,
// both rounded halves away from zero, and never less than one pixel wide; a triangle
// over 4000 rows tall draws nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "base/f64_int.h"
#include "gfx/canvas.h"
#include "gfx/raster.h"
#include "rt/raster.h"

namespace rt {

// The first row whose centre (row + 0.5) is at or below height y, and the last at or
// above it, for heights of size below 2^24. y - 0.5 is exact but below zero, where
// rounding may land on a whole number: a first row -1 for 0 (y just above -0.5), or a
// negative last row one past the true one; either way the rows told apart lie above
// every area, and a first row after the last still means no centre between.
inline int64_t first_row_from(double y) { return base::ceil_i64(y - 0.5); }
inline int64_t last_row_to(double y) { return base::floor_i64(y - 0.5); }

// The rows as spans (x, row, width), appended to out, top to bottom.
void tri_rows(double x0, double y0, double x1, double y1, double x2, double y2, std::vector<gfx::HSpan>& out);

// The same pixels as px_hspans of tri_rows' spans, with the edges stepped from row to
// row and the rows painted straight into the surface.
void fill_tri(gfx::Surface& surface, const gfx::Pen& pen, double x0, double y0, double x1, double y1, double x2,
              double y2, double colour, double alpha);

// fill_tri of each quad's two triangles in turn, with the drawing area and the colour's
// channels worked out once for a run of one colour.
void fill_quads(gfx::Surface& surface, const gfx::Pen& pen, std::span<const TriQuad> quads);

}  // namespace rt
