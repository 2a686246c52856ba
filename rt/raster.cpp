/*
 * Draws into the program window by handing each call, with the window's surface and pen, to the
 * pixel routines of gfx and the triangle filler. Shape and clip calls do nothing when no window
 * exists, and the size and reach queries then give 0 or false; text and image pass the canvas on
 * without that check. Callers come in through current_raster, which starts at the window's raster
 * and which set_raster can point elsewhere. The base class's triangle fill, built from row spans,
 * also lives here.
 */
#include "rt/raster.h"

#include <cmath>

#include "base/f64_int.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/raster.h"
#include "rt/tri_fill.h"
#include "runtime/run_context.h"

using namespace base;
using namespace gfx;
using namespace runtime;

namespace rt {

namespace {

// The program window, with the builtins' rule that nothing is drawn without one.
class WindowRaster final : public Raster {
public:
    void rect(double x, double y, double w, double h, double col, double a) override {
        if (ok()) px_rect(c().surface, c().pen, x, y, w, h, col, a);
    }
    void hline(double x, double y, double w, double col, double a) override {
        if (ok()) px_hline(c().surface, c().pen, x, y, w, col, a);
    }
    void hspans(std::span<const HSpan> spans, double col, double a) override {
        if (ok()) px_hspans(c().surface, c().pen, spans, col, a);
    }
    // Replaces the default of Raster::tri below, so window triangles go to fill_tri and do not use
    // its shared span buffer.
    void tri(double x0, double y0, double x1, double y1, double x2, double y2, double col, double a) override {
        if (ok()) fill_tri(c().surface, c().pen, x0, y0, x1, y1, x2, y2, col, a);
    }
    void quads(std::span<const TriQuad> qs) override {
        if (ok()) fill_quads(c().surface, c().pen, qs);
    }
    void vline(double x, double y, double h, double col, double a) override {
        if (ok()) px_vline(c().surface, c().pen, x, y, h, col, a);
    }
    void outline(double x, double y, double w, double h, double col, double a) override {
        if (ok()) px_outline(c().surface, c().pen, x, y, w, h, col, a);
    }
    void rrect(double x, double y, double w, double h, double r, double col, double a) override {
        if (ok()) px_rrect(c().surface, c().pen, x, y, w, h, r, col, a);
    }
    void rrect_outline(double x, double y, double w, double h, double r, double col,
                       double a) override {
        if (ok()) px_rrect_outline(c().surface, c().pen, x, y, w, h, r, col, a);
    }
    void line(double x1, double y1, double x2, double y2, double col, double a) override {
        if (ok()) px_line(c().surface, c().pen, x1, y1, x2, y2, col, a);
    }
    void lines(std::span<const LineSeg> segs, double col, double a) override {
        if (ok()) px_lines(c().surface, c().pen, segs, col, a);
    }
    void disc(double cx, double cy, double r, double col, double a) override {
        if (ok()) px_disc(c().surface, c().pen, cx, cy, r, col, a);
    }
    void ring(double cx, double cy, double r, double col, double a) override {
        if (ok()) px_ring(c().surface, c().pen, cx, cy, r, col, a);
    }
    void clip(double x, double y, double w, double h) override {
        // Nothing is stored without a window, so a clip set before the window exists is lost.
        if (!ok()) return;
        WindowCanvas& cv = c();
        // The new rectangle replaces the old one; clips neither nest nor intersect.
        cv.pen.clip_on = 1;
        // Edges round outward, so a partly covered pixel stays inside: x 10.4 with w 5.2 gives 10
        // and 16.
        cv.pen.clip_x0 = f64_to_int<int32_t>(std::floor(x));
        cv.pen.clip_y0 = f64_to_int<int32_t>(std::floor(y));
        cv.pen.clip_x1 = f64_to_int<int32_t>(std::ceil(x + w));
        cv.pen.clip_y1 = f64_to_int<int32_t>(std::ceil(y + h));
    }
    void unclip() override {
        // The four edges keep their old values until the next clip overwrites them.
        if (ok()) c().pen.clip_on = 0;
    }
    double font_width(double font, double size, std::string_view t) override {
        // The leading :: reaches the function outside the class; the plain name would find this
        // method and recurse.
        return ::font_width(font, size, t);
    }
    std::string fit(double font, double size, double width, std::string_view t) override {
        return px_fit(font, size, width, t);
    }
    void text(double font, double x, double y, double size, double col, std::string_view t) override {
        px_text(c(), font, x, y, size, col, t);
    }
    bool image(std::string_view path, double x, double y, double w, double h) override {
        return px_image(c(), path, x, y, w, h);
    }
    double surface_w() override { return ok() ? static_cast<double>(c().surface.width) : 0; }
    double surface_h() override { return ok() ? static_cast<double>(c().surface.height) : 0; }
    bool reach(int32_t& l, int32_t& t, int32_t& r, int32_t& b) override {
        if (!ok()) return false;
        DrawArea a = drawing_area(c().surface, c().pen);
        l = a.l, t = a.t, r = a.r, b = a.b;
        return true;
    }

private:
    // Looked up on each call, not cached, so a draw goes to the window of the current run context.
    static WindowCanvas& c() { return run_context().window; }
    static bool ok() { return c().exists; }
};

// Constant-initialised, like the pointer below, so both are ready before any dynamic initialiser
// runs.
constinit WindowRaster window;

}  // namespace

constinit Raster* current_raster = &window;

void Raster::tri(double x0, double y0, double x1, double y1, double x2, double y2, double colour, double alpha) {
    // The buffer is kept between calls.
    static std::vector<HSpan> spans;
    // Drops the last triangle's rows but keeps the memory. All rasters share the buffer, so an
    // hspans that called back into this method would clear the spans it is still reading.
    spans.clear();
    tri_rows(x0, y0, x1, y1, x2, y2, spans);
    hspans(spans, colour, alpha);
}

// The raster is not owned: the caller keeps r alive until another one is put in place.
void set_raster(Raster* r) { current_raster = r ? r : &window; }

}  // namespace rt
