#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

// Raster primitives on a canvas. The px_ family takes a colour number and alpha and
// blends by coverage; the draw_ family writes the current colour word unblended.
// Callers check that a window exists; every routine keeps to the drawing area and
// draws nothing for a NaN coordinate, size or radius.

void px_rect(WindowCanvas& c, double x, double y, double w, double h, double colour, double alpha);
void px_hline(WindowCanvas& c, double x, double y, double w, double colour, double alpha);
void px_vline(WindowCanvas& c, double x, double y, double h, double colour, double alpha);
void px_outline(WindowCanvas& c, double x, double y, double w, double h, double colour,
                double alpha);
void px_line(WindowCanvas& c, double x0, double y0, double x1, double y1, double colour,
             double alpha);
// The anti-aliased line with the current colour (theme remap included) at alpha 1.
void draw_line(WindowCanvas& c, double x0, double y0, double x1, double y1);
void line_aa(WindowCanvas& c, double x0, double y0, double x1, double y1, Rgb rgb, float alpha);
void px_disc(WindowCanvas& c, double cx, double cy, double r, double colour, double alpha);
void px_ring(WindowCanvas& c, double cx, double cy, double r, double colour, double alpha);
void px_rrect(WindowCanvas& c, double x, double y, double w, double h, double radius,
              double colour, double alpha);
void px_rrect_outline(WindowCanvas& c, double x, double y, double w, double h, double radius,
                      double colour, double alpha);

void draw_pixel(WindowCanvas& c, double x, double y);
void draw_circle(WindowCanvas& c, double x, double y, double r);
void draw_filled_circle(WindowCanvas& c, double x, double y, double r);
// Column of the integer midpoint circle of radius r at row offset q, without iterating
// (huge radii reach the visible rows directly).
int64_t midpoint_circle_x(int64_t r, int64_t q);

// Sets the current colour from hue (degrees), saturation and lightness (percent).
void set_color_hsl(WindowCanvas& c, double h, double s, double l);

struct PointD {
    double x, y;
};
// Even-odd scanline fill of a closed polygon with a colour word.
void draw_poly_fill(WindowCanvas& c, const PointD* points, uint64_t count, uint32_t colour);

// Text in the 8x8 console font, one cell per byte, colour word straight into the canvas.
void px_text8(WindowCanvas& c, double x, double y, double colour, std::string_view text,
              double scale);
