#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

namespace gfx {

// Raster primitives on a surface, drawn with a pen. The px_ family takes a colour
// number and alpha and blends by coverage; the draw_ family writes the pen's colour
// word unblended. Every routine keeps to the pen's drawing area and draws nothing for
// a NaN coordinate, size or radius.

void px_rect(Surface& surface, const Pen& pen, double x, double y, double w, double h,
             double colour, double alpha);
void px_hline(Surface& surface, const Pen& pen, double x, double y, double w, double colour,
              double alpha);
void px_vline(Surface& surface, const Pen& pen, double x, double y, double h, double colour,
              double alpha);
// One-pixel-high spans of one colour, as px_hline draws each, with the colour, the
// drawing area and the blend worked out once for them all (a filled triangle's rows).
struct HSpan {
    double x, y, w;
};
void px_hspans(Surface& surface, const Pen& pen, std::span<const HSpan> spans, double colour, double alpha);
void px_outline(Surface& surface, const Pen& pen, double x, double y, double w, double h,
                double colour, double alpha);
void px_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1,
             double colour, double alpha);
// px_line of each line in turn, with the colour and the drawing area worked out once
// (the many short lines of a wire shape).
struct LineSeg {
    double x0, y0, x1, y1;
};
void px_lines(Surface& surface, const Pen& pen, std::span<const LineSeg> lines, double colour, double alpha);
// The anti-aliased line with the pen's colour (theme remap included) at alpha 1.
void draw_line(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1);
void line_aa(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb,
             float alpha);
// line_aa and px_lines on the blend kernel of lane type L (lanes.h): the routines above
// take VectorLanes, the tests the plain form beside it; built for those two.
template <typename L>
void line_aa_on(Surface& surface, const Pen& pen, double x0, double y0, double x1, double y1, Rgb rgb, float alpha);
template <typename L>
void px_lines_on(Surface& surface, const Pen& pen, std::span<const LineSeg> lines, double colour, double alpha);
// The anti-aliased line's walk: major-axis positions first..last (rounded ends, cut to
// two pixels beyond the area), the minor coordinate at the first and its step per
// pixel. False when nothing is drawn (a non-finite end, an empty area, nothing in reach).
struct LineSteps {
    bool y_major;
    double first, last, minor, slope;
};
bool line_steps(const DrawArea& area, double x0, double y0, double x1, double y1, LineSteps& out);
void px_disc(Surface& surface, const Pen& pen, double cx, double cy, double r, double colour,
             double alpha);
void px_ring(Surface& surface, const Pen& pen, double cx, double cy, double r, double colour,
             double alpha);
void px_rrect(Surface& surface, const Pen& pen, double x, double y, double w, double h,
              double radius, double colour, double alpha);
void px_rrect_outline(Surface& surface, const Pen& pen, double x, double y, double w, double h,
                      double radius, double colour, double alpha);

void draw_pixel(Surface& surface, const Pen& pen, double x, double y);
void draw_circle(Surface& surface, const Pen& pen, double x, double y, double r);
void draw_filled_circle(Surface& surface, const Pen& pen, double x, double y, double r);
// Column of the integer midpoint circle of radius r at row offset q, without iterating
// (huge radii reach the visible rows directly).
int64_t midpoint_circle_x(int64_t r, int64_t q);

// Sets the pen's colour from hue (degrees), saturation and lightness (percent).
void set_color_hsl(Pen& pen, double h, double s, double l);

struct PointD {
    double x, y;
};
// Even-odd scanline fill of a closed polygon with a colour word.
void draw_poly_fill(Surface& surface, const Pen& pen, const PointD* points, uint64_t count,
                    uint32_t colour);

// Text in the 8x8 console font, one cell per byte, colour word straight into the surface.
void px_text8(Surface& surface, const Pen& pen, double x, double y, double colour,
              std::string_view text, double scale);

}  // namespace gfx
