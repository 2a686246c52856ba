/*
 * Records raster calls for tests and, when a canvas is set, passes shapes and clips on to the
 * pixel routines. Logging and drawing are independent: turning `record` off stops only the log.
 * Text is measured by character count, size and `advance`, so layouts come out the same without
 * real fonts, and fit() and font_width() agree because they use the same product.
 */
#include "host/rt_doubles.h"

#include <cmath>

#include "base/f64_int.h"
#include "base/utf8.h"
#include "gfx/raster.h"

using namespace base;
using namespace gfx;

namespace host {

void RecordingRaster::note(std::string_view op, std::initializer_list<double> args, std::string_view text) {
    // Copies the operands and text, since the initializer list and the view may end with the call.
    if (record) calls.push_back(RasterCall{std::string(op), std::vector<double>(args), std::string(text)});
}

void RecordingRaster::rect(double x, double y, double w, double h, double col, double a) {
    note("rect", {x, y, w, h, col, a});
    if (canvas) px_rect(canvas->surface, canvas->pen, x, y, w, h, col, a);
}
void RecordingRaster::hline(double x, double y, double w, double col, double a) {
    note("hline", {x, y, w, col, a});
    if (canvas) px_hline(canvas->surface, canvas->pen, x, y, w, col, a);
}
void RecordingRaster::vline(double x, double y, double h, double col, double a) {
    note("vline", {x, y, h, col, a});
    if (canvas) px_vline(canvas->surface, canvas->pen, x, y, h, col, a);
}
void RecordingRaster::outline(double x, double y, double w, double h, double col, double a) {
    note("outline", {x, y, w, h, col, a});
    if (canvas) px_outline(canvas->surface, canvas->pen, x, y, w, h, col, a);
}
void RecordingRaster::rrect(double x, double y, double w, double h, double r, double col, double a) {
    note("rrect", {x, y, w, h, r, col, a});
    if (canvas) px_rrect(canvas->surface, canvas->pen, x, y, w, h, r, col, a);
}
void RecordingRaster::rrect_outline(double x, double y, double w, double h, double r, double col, double a) {
    note("rrect_outline", {x, y, w, h, r, col, a});
    if (canvas) px_rrect_outline(canvas->surface, canvas->pen, x, y, w, h, r, col, a);
}
void RecordingRaster::line(double x1, double y1, double x2, double y2, double col, double a) {
    note("line", {x1, y1, x2, y2, col, a});
    if (canvas) px_line(canvas->surface, canvas->pen, x1, y1, x2, y2, col, a);
}
void RecordingRaster::disc(double cx, double cy, double r, double col, double a) {
    note("disc", {cx, cy, r, col, a});
    if (canvas) px_disc(canvas->surface, canvas->pen, cx, cy, r, col, a);
}
void RecordingRaster::ring(double cx, double cy, double r, double col, double a) {
    note("ring", {cx, cy, r, col, a});
    if (canvas) px_ring(canvas->surface, canvas->pen, cx, cy, r, col, a);
}
void RecordingRaster::clip(double x, double y, double w, double h) {
    note("clip", {x, y, w, h});
    if (!canvas) return;
    canvas->pen.clip_on = 1;
    // Rounded outward so that a partly covered pixel stays inside: x 1.5 and w 2 give 1 and
    // ceil(3.5) = 4.
    canvas->pen.clip_x0 = f64_to_int<int32_t>(std::floor(x));
    canvas->pen.clip_y0 = f64_to_int<int32_t>(std::floor(y));
    canvas->pen.clip_x1 = f64_to_int<int32_t>(std::ceil(x + w));
    canvas->pen.clip_y1 = f64_to_int<int32_t>(std::ceil(y + h));
}
void RecordingRaster::unclip() {
    note("unclip", {});
    if (canvas) canvas->pen.clip_on = 0;
}

double RecordingRaster::font_width(double font, double size, std::string_view text) {
    note("font_width", {font, size}, text);
    // Written as a negated comparison so that a NaN handle is turned away along with negative
    // ones.
    if (!(font >= 0)) return 0;
    // Counts characters, not bytes: three two-byte characters at size 10 and advance 0.5 measure
    // 15.
    return static_cast<double>(utf8_length(text)) * size * advance;
}

// The fit rule on the fixed metrics: the text when it fits, else the longest head
// that fits with ".." appended, else the empty text.
std::string RecordingRaster::fit(double font, double size, double w, std::string_view text) {
    note("fit", {font, size, w}, text);
    // An unusable font measures 0, so the text counts as fitting and comes back whole.
    if (!(font >= 0)) return std::string(text);
    double per = size * advance;
    double n = static_cast<double>(utf8_length(text));
    if (n * per <= w) return std::string(text);
    // Tries ever shorter heads, counting two characters for the dots. With 10 characters of width
    // 5 and w 30, the head of 4 is the first to fit: (4 + 2) * 5 = 30. A head of 0 leaves just
    // "..". utf8_offset turns the character count into a byte position, so the cut does not split
    // a character.
    for (double head = n - 1; head >= 0; head--)
        if ((head + 2) * per <= w) return std::string(text.substr(0, utf8_offset(text, static_cast<size_t>(head)))) + "..";
    return "";
}

// Logged only; no glyphs reach the canvas even when one is set.
void RecordingRaster::text(double font, double x, double y, double size, double col, std::string_view t) {
    note("text", {font, x, y, size, col}, t);
}

// Reports success for any path without opening it, so callers take the path of an image that was
// drawn.
bool RecordingRaster::image(std::string_view path, double x, double y, double w, double h) {
    note("image", {x, y, w, h}, path);
    return true;
}

// Matches the whole op name, so "rrect" does not bring in "rrect_outline". The result is a copy
// and survives later changes to the log.
std::vector<RasterCall> RecordingRaster::of(std::string_view op) const {
    std::vector<RasterCall> out;
    for (const RasterCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// Clip, unclip, text and image calls count as drawing here; only the two measuring calls are
// dropped.
std::vector<RasterCall> RecordingRaster::drawing() const {
    std::vector<RasterCall> out;
    for (const RasterCall& c : calls)
        if (c.op != "font_width" && c.op != "fit") out.push_back(c);
    return out;
}

}  // namespace host
