#pragma once
// The one door through which the compiled half draws: the raster builtins, the
// raster clip and the font measures, called as the builtins would be by name.
// The live raster draws into the program window; tests put a recording one in place.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gfx/raster.h"

namespace rt {

// Four corners (x, y pairs), a colour and an alpha: the triangles (0, 1, 2) and (0, 2, 3).
struct TriQuad {
    double f[10];
};

class Raster {
public:
    virtual ~Raster() = default;
    virtual void rect(double x, double y, double w, double h, double colour, double alpha) = 0;
    virtual void hline(double x, double y, double w, double colour, double alpha) = 0;
    // Several hlines of one colour; a raster may draw them faster than one by one.
    virtual void hspans(std::span<const gfx::HSpan> spans, double colour, double alpha) {
        for (const gfx::HSpan& s : spans) hline(s.x, s.y, s.w, colour, alpha);
    }
    // A filled triangle (rt/tri_fill.h): by default its rows handed to hspans.
    virtual void tri(double x0, double y0, double x1, double y1, double x2, double y2, double colour,
                     double alpha);
    // Each quad's two triangles in turn; a raster may draw them faster than one by one.
    virtual void quads(std::span<const TriQuad> quads) {
        for (const TriQuad& q : quads) {
            const double* f = q.f;
            tri(f[0], f[1], f[2], f[3], f[4], f[5], f[8], f[9]);
            tri(f[0], f[1], f[4], f[5], f[6], f[7], f[8], f[9]);
        }
    }
    virtual void vline(double x, double y, double h, double colour, double alpha) = 0;
    virtual void outline(double x, double y, double w, double h, double colour, double alpha) = 0;
    virtual void rrect(double x, double y, double w, double h, double radius, double colour,
                       double alpha) = 0;
    virtual void rrect_outline(double x, double y, double w, double h, double radius,
                               double colour, double alpha) = 0;
    virtual void line(double x1, double y1, double x2, double y2, double colour, double alpha) = 0;
    // Several lines of one colour, drawn in order; a raster may draw them faster than one by one.
    virtual void lines(std::span<const gfx::LineSeg> segs, double colour, double alpha) {
        for (const gfx::LineSeg& l : segs) line(l.x0, l.y0, l.x1, l.y1, colour, alpha);
    }
    virtual void disc(double cx, double cy, double radius, double colour, double alpha) = 0;
    virtual void ring(double cx, double cy, double radius, double colour, double alpha) = 0;
    virtual void clip(double x, double y, double w, double h) = 0;
    virtual void unclip() = 0;
    virtual double font_width(double font, double size, std::string_view text) = 0;
    virtual std::string fit(double font, double size, double width, std::string_view text) = 0;
    virtual void text(double font, double x, double y, double size, double colour,
                      std::string_view text) = 0;
    virtual bool image(std::string_view path, double x, double y, double w, double h) = 0;
    // The drawing surface's size in pixels; 0 by 0 without one.
    virtual double surface_w() = 0;
    virtual double surface_h() = 0;
    // The pixels a draw can reach now, the clip within the surface: columns l to r and
    // rows t to b, half-open. False when the raster cannot say (a recording raster):
    // then nothing may be left out on the strength of it.
    virtual bool reach(int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
        (void)l, (void)t, (void)r, (void)b;
        return false;
    }
};

// The raster in place, never null: read in place, as every small triangle draws through it.
extern constinit Raster* current_raster;
inline Raster& raster() { return *current_raster; }
// Puts a raster in place; nullptr brings back the program window's.
void set_raster(Raster* r);

}  // namespace rt
