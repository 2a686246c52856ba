// Drawing the SVG subset into the double-size buffer and averaging it down.
#include "gfx/svg.h"

#include <algorithm>
#include <cmath>

#include "base/f64_int.h"
#include "base/utf8.h"
#include "gfx/picture.h"

using namespace base;

namespace gfx {

namespace {

// Crossings kept for one row of fill_polygon. The row stops testing edges once the array is full,
// which bounds the stack buffer for polygons with very many points.
constexpr size_t kMaxCrossings = 64;
// Slot 0 holds the matrix svg_render was given, so 23 nested groups can have a matrix of their
// own.
constexpr int kGroupStack = 24;

// Also ends at a slash, so "rect/" from a self-closing tag gives "rect". A closing tag must lose
// its leading slash first, or the result is empty.
std::string_view tag_name(std::string_view tag) {
    size_t i = 0;
    while (i < tag.size() && tag[i] != '\t' && tag[i] != '\n' && tag[i] != ' ' && tag[i] != '/' && tag[i] != '>') i++;
    return tag.substr(0, i);
}

// Elements whose children are not painted where they stand. A use element can still reach them,
// because it looks the id up in the whole document and renders it in a fresh pass with nothing
// hidden.
bool hides_content(std::string_view name) {
    return name == "defs" || name == "mask" || name == "symbol" || name == "clipPath";
}

// A missing attribute counts as 0, so a rect without x starts at the left edge of its coordinate
// system.
double attr_number(std::string_view tag, std::string_view name) {
    auto v = svg_attr(tag, name);
    return v ? svg_number(*v) : 0;
}

SvgPoint apply(const AffineMatrix& m, double x, double y) {
    return SvgPoint{m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// The fill colour; a gradient reference is approximated by the average of its stops.
std::optional<uint32_t> fill_colour(std::string_view tag, std::string_view doc) {
    // Without a fill attribute the result is nullopt: rect, circle and ellipse then draw nothing,
    // while polygons and paths fall back to their stroke.
    auto fill = svg_attr(tag, "fill");
    if (!fill) return std::nullopt;
    std::string_view v = *fill;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r')) v.remove_prefix(1);
    if (v.substr(0, 4) != "url(") return svg_named_color(*fill);
    // Starts past "url(". For "url(#a)" the hash is skipped too, i becomes 5, end stops at the
    // bracket, and the id is "a".
    size_t i = 4;
    while (i < v.size() && (v[i] == '#' || v[i] == ' ')) i++;
    size_t end = i;
    while (end < v.size() && v[end] != ')' && v[end] != ' ') end++;
    auto element = svg_find_by_id(doc, svg_strip_hash(v.substr(i, end - i)));
    if (!element) return std::nullopt;
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    std::string_view e = *element;
    // Searching for the bare word finds both stop-color="..." and the style form stop-color:...,
    // since the skip below passes over quotes, colons and equals signs alike.
    for (size_t at = e.find("stop-color"); at != std::string_view::npos; at = e.find("stop-color", at + 1)) {
        size_t s = at + 10;
        while (s < e.size() && (e[s] == ' ' || e[s] == '"' || e[s] == '\'' || e[s] == ':' || e[s] == '=')) s++;
        size_t t = s;
        while (t < e.size() && e[t] != ' ' && e[t] != '"' && e[t] != '\'' && e[t] != ';' && e[t] != '>') t++;
        if (auto c = svg_named_color(e.substr(s, t - s))) {
            sum[0] += *c >> 16;
            sum[1] += (*c >> 8) & 0xFF;
            sum[2] += *c & 0xFF;
            count++;
        }
    }
    // No stop with a readable colour means no fill, and it keeps the division below from dividing
    // by zero. Stops of 0xFF0000 and 0x0000FF average to 0x7F007F, each channel rounded down.
    if (!count) return std::nullopt;
    return static_cast<uint32_t>((sum[0] / count) << 16 | (sum[1] / count) << 8 | (sum[2] / count));
}

// What draw_element needs from the running svg_render call. The depth is that call's own, so a use
// element passes depth + 1; the buffer and budget are shared by reference across all nested
// passes.
struct Pass {
    std::string_view doc;
    SvgBuffer& buf;
    int depth;
    SvgBudget& budget;
};

// Fill wins: a shape with both colours is only filled, and the stroke is used when there is no
// fill.
void fill_or_stroke(Pass& pass, const SvgSubpath& pts, std::optional<uint32_t> fill, std::optional<uint32_t> stroke) {
    if (fill) fill_polygon(pass.buf, pts.data(), pts.size(), *fill);
    else if (stroke) stroke_polyline(pass.buf, pts.data(), pts.size(), *stroke);
}

// Paints one element, with m taking its coordinates straight to buffer pixels. Shapes are turned
// into point lists and transformed point by point, so rotation and skew need no special case.
void draw_element(Pass& pass, std::string_view tag, std::string_view name, const AffineMatrix& m) {
    if (name == "use") {
        auto ref = svg_attr(tag, "href");
        if (!ref) ref = svg_attr(tag, "xlink:href");
        if (!ref) return;
        std::string_view id = svg_strip_hash(*ref);
        AffineMatrix t{1, 0, 0, 1, attr_number(tag, "x"), attr_number(tag, "y")};
        auto element = svg_find_by_id(pass.doc, id);
        if (!element) return;
        // Renders the referenced element by calling back into svg_render, with the x and y offset
        // applied inside m. The raised depth ends a use that refers to itself, and the shared
        // budget limits many uses that fan out.
        svg_render(svg_use_content(*element), pass.doc, affine_compose(m, t), pass.buf, pass.depth + 1, pass.budget);
        return;
    }
    std::optional<uint32_t> fill = fill_colour(tag, pass.doc);
    std::optional<uint32_t> stroke;
    if (auto s = svg_attr(tag, "stroke")) stroke = svg_named_color(*s);
    SvgSubpath pts;
    if (name == "rect") {
        if (!fill) return;
        double x = attr_number(tag, "x"), y = attr_number(tag, "y");
        double w = attr_number(tag, "width"), h = attr_number(tag, "height");
        pts = {apply(m, x, y), apply(m, x + w, y), apply(m, x + w, y + h), apply(m, x, y + h)};
        fill_polygon(pass.buf, pts.data(), pts.size(), *fill);
    } else if (name == "circle" || name == "ellipse") {
        if (!fill) return;
        double cx = attr_number(tag, "cx"), cy = attr_number(tag, "cy");
        double rx = name == "circle" ? attr_number(tag, "r") : attr_number(tag, "rx");
        double ry = name == "circle" ? rx : attr_number(tag, "ry");
        // A 48-sided polygon stands in for the curve, one vertex every 7.5 degrees; k = 12 lies a
        // quarter turn on, at about (cx, cy + ry). The first vertex is not repeated because
        // fill_polygon closes the shape itself.
        for (int k = 0; k < 48; k++) {
            double theta = (k / 48.0) * 6.2831853;
            pts.push_back(apply(m, cx + rx * svg_cos(theta), cy + ry * svg_sin(theta)));
        }
        fill_polygon(pass.buf, pts.data(), pts.size(), *fill);
    } else if (name == "line") {
        if (!stroke) return;
        pts = {apply(m, attr_number(tag, "x1"), attr_number(tag, "y1")),
               apply(m, attr_number(tag, "x2"), attr_number(tag, "y2"))};
        stroke_polyline(pass.buf, pts.data(), pts.size(), *stroke);
    } else if (name == "polygon" || name == "polyline") {
        auto points = svg_attr(tag, "points");
        if (!points) return;
        double pending = 0;
        bool have_x = false;
        std::string_view s = *points;
        // Numbers alternate between x and y: x waits in pending until its y arrives. "10,20 30,40"
        // gives two points, and an unpaired last number is dropped.
        for (size_t i = 0; i < s.size();) {
            while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\n')) i++;
            size_t start = i;
            while (i < s.size() && s[i] != ' ' && s[i] != ',' && s[i] != '\n') i++;
            if (i == start) continue;
            double v = svg_number(s.substr(start, i - start));
            if (have_x) pts.push_back(apply(m, pending, v));
            else pending = v;
            have_x = !have_x;
        }
        fill_or_stroke(pass, pts, fill, stroke);
    } else if (name == "path") {
        auto d = svg_attr(tag, "d");
        if (!d) return;
        // Each subpath is painted as a polygon of its own, so the even-odd count does not run
        // across subpaths.
        for (SvgSubpath& sub : svg_path_data(*d)) {
            for (SvgPoint& p : sub) p = apply(m, p.x, p.y);
            fill_or_stroke(pass, sub, fill, stroke);
        }
    }
}

}  // namespace

// The limits are inclusive: work equal to a limit is still allowed. Pixel work arrives through the
// pointer in SvgBuffer, which decode_svg aims at this budget.
bool SvgBudget::spent() const {
    return tags > kSvgDocumentTags || passes > kSvgDocumentPasses || pixel_work > kSvgDocumentPixelWork;
}

// Even-odd scanline fill, sampled at the middle of each pixel row. The last point joins back to
// the first, and rows and spans are cut to the buffer before anything is written.
void fill_polygon(SvgBuffer& buf, const SvgPoint* points, size_t n, uint32_t colour) {
    if (n < 3) return;
    double min_y = points[0].y, max_y = points[0].y;
    for (size_t i = 1; i < n; i++) {
        min_y = std::min(min_y, points[i].y);
        max_y = std::max(max_y, points[i].y);
    }
    int64_t top = std::max<int64_t>(f64_to_i64(min_y), 0);
    // One past the last row touched. The INT64_MAX test keeps the + 1 from overflowing for huge
    // coordinates.
    int64_t bottom = std::min<int64_t>(f64_to_i64(max_y) == INT64_MAX ? INT64_MAX : f64_to_i64(max_y) + 1, buf.height);
    double xs[kMaxCrossings];
    for (int64_t y = top; y < bottom; y++) {
        double yc = static_cast<double>(y) + 0.5;
        size_t count = 0;
        for (size_t i = 0; i < n && count < kMaxCrossings; i++) {
            const SvgPoint& a = points[i];
            const SvgPoint& p = points[i == 0 ? n - 1 : i - 1];
            // Each edge includes its upper end and excludes its lower one. With edges 0 to 2.5 and
            // 2.5 to 5 and yc = 2.5, only the second counts, so the shared vertex gives one
            // crossing. Horizontal edges never match, so the division below has a non-zero
            // divisor.
            if ((a.y <= yc && yc < p.y) || (p.y <= yc && yc < a.y)) {
                double x = a.x + (p.x - a.x) * ((yc - a.y) / (p.y - a.y));
                // std::sort below needs a consistent order, which NaN would break.
                if (x == x) xs[count++] = x;  // a NaN crossing (infinite points) is left out
            }
        }
        // Charged per row even if nothing is painted, since testing n edges costs time too. The
        // budget is only checked between tags, so a fill already begun runs to its end.
        if (buf.pixel_work) *buf.pixel_work += n + 1;
        std::sort(xs, xs + count);
        // Sorted crossings pair up as entry and exit. Crossings at 2.3 and 5.7 paint pixels 2, 3
        // and 4; a leftover single crossing paints nothing.
        for (size_t k = 0; k + 1 < count; k += 2) {
            int64_t from = f64_to_i64(std::max(xs[k], 0.0));
            int64_t to = std::min<int64_t>(f64_to_i64(xs[k + 1]), buf.width);
            if (to <= from) continue;
            std::fill(buf.pixels + y * buf.width + from, buf.pixels + y * buf.width + to, colour);
            if (buf.pixel_work) *buf.pixel_work += static_cast<uint64_t>(to - from);
        }
    }
}

// Draws a thin line by stepping along the longer axis, so neighbouring samples are at most a pixel
// apart up to the step limit. From (0,0) to (10,4) there are 10 steps, and i = 5 lands on (5,2).
void stroke_polyline(SvgBuffer& buf, const SvgPoint* points, size_t n, uint32_t colour) {
    if (n < 2) return;
    for (size_t k = 0; k + 1 < n; k++) {
        double dx = points[k + 1].x - points[k].x, dy = points[k + 1].y - points[k].y;
        double longest = std::max(std::fabs(dx), std::fabs(dy));
        // At least one step keeps t from being 0/0, and the upper bound limits the loop for
        // far-off points. NaN is tested first because std::clamp would hand it back.
        int64_t steps = longest != longest ? 1 : f64_to_i64(std::clamp(longest, 1.0, 8192.0));
        if (buf.pixel_work) *buf.pixel_work += static_cast<uint64_t>(steps) + 1;
        for (int64_t i = 0; i <= steps; i++) {
            double t = static_cast<double>(i) / static_cast<double>(steps);
            int64_t x = f64_to_i64(points[k].x + t * dx), y = f64_to_i64(points[k].y + t * dy);
            if (x >= 0 && x < buf.width && y >= 0 && y < buf.height) buf.pixels[y * buf.width + x] = colour;
        }
    }
}

// Walks the tags of content in order, keeping a stack of group matrices and painting shapes as
// they come, so later ones cover earlier ones. Ids are looked up in doc, the whole file, since
// content may be just a fragment. Running out of budget ends the walk but keeps what is already
// drawn.
void svg_render(std::string_view content, std::string_view doc, const AffineMatrix& base, SvgBuffer& buf,
                int depth, SvgBudget& budget) {
    if (depth >= kSvgMaxDepth) return;
    if (++budget.passes > kSvgDocumentPasses) return;
    AffineMatrix stack[kGroupStack];
    stack[0] = base;
    int j = 0;
    int hidden = 0;
    uint64_t tags = 0;
    Pass pass{doc, buf, depth, budget};
    size_t pos = 0;
    for (;;) {
        size_t lt = content.find('<', pos);
        if (lt == std::string_view::npos) break;
        size_t gt = content.find('>', lt + 1);
        if (gt == std::string_view::npos) break;
        // This count belongs to one pass, while budget.tags adds up over all passes of the
        // document.
        if (++tags > kSvgTagsPerPass) break;
        budget.tags++;
        if (budget.spent()) break;
        pos = gt + 1;
        std::string_view tag = content.substr(lt + 1, gt - lt - 1);
        if (!tag.empty() && (tag[0] == '!' || tag[0] == '?')) continue;
        if (!tag.empty() && tag[0] == '/') {
            std::string_view name = tag_name(tag.substr(1));
            // Stopping at 0 keeps the base matrix in place when a closing tag has no matching
            // group.
            if (name == "g") j = std::max(j - 1, 0);
            else if (hides_content(name) && hidden > 0) hidden--;
            continue;
        }
        bool self_closing = !tag.empty() && tag.back() == '/';
        std::string_view name = tag_name(tag);
        if (hides_content(name)) {
            // A counter rather than a flag, because these elements can nest. A self-closing one
            // has no closing tag to bring the count down again.
            if (!self_closing) hidden++;
            continue;
        }
        auto transform = svg_attr(tag, "transform");
        // Groups are tracked before the hidden test, so that those inside defs still push and
        // match their closing tags.
        if (name == "g") {
            AffineMatrix t = transform ? svg_transform(*transform) : AffineMatrix{};
            if (!self_closing && j < kGroupStack - 1) {
                stack[j + 1] = affine_compose(stack[j], t);
                j++;
            }
            continue;
        }
        if (hidden > 0) continue;
        AffineMatrix m = transform ? affine_compose(stack[j], svg_transform(*transform)) : stack[j];
        draw_element(pass, tag, name, m);
    }
}

// Returns the default Picture when the file cannot be read or memory runs out. Otherwise the
// output size comes from the viewBox, or from width and height without a usable one, and the
// drawing is made at twice that size and averaged down.
Picture decode_svg(std::span<const uint8_t> file) {
    Picture p;
    std::string_view doc(reinterpret_cast<const char*>(file.data()), file.size());
    if (!utf8_valid(doc)) return p;
    size_t open = doc.find("<svg");
    if (open == std::string_view::npos) return p;
    size_t gt = doc.find('>', open);
    if (gt == std::string_view::npos) return p;
    std::string_view root = doc.substr(open, gt - open);

    double vb[4] = {0, 0, 0, 0};
    bool have_view_box = false;
    if (auto view_box = svg_attr(root, "viewBox")) {
        int count = 0;
        std::string_view s = *view_box;
        for (size_t i = 0; i < s.size() && count < 4;) {
            while (i < s.size() && (s[i] == ',' || s[i] == ' ')) i++;
            size_t start = i;
            while (i < s.size() && s[i] != ',' && s[i] != ' ') i++;
            if (i > start) vb[count++] = svg_number(s.substr(start, i - start));
        }
        have_view_box = count == 4 && vb[2] > 0 && vb[3] > 0;
    }
    if (!have_view_box) {
        auto w = svg_attr(root, "width"), h = svg_attr(root, "height");
        if (!w || !h) return p;
        vb[0] = vb[1] = 0;
        vb[2] = svg_number(*w);
        vb[3] = svg_number(*h);
        // Written as a negated comparison so that NaN is refused along with zero and negatives.
        if (!(vb[2] > 0) || !(vb[3] > 0)) return p;
    }
    uint64_t width = f64_to_int<uint32_t>(vb[2]), height = f64_to_int<uint32_t>(vb[3]);
    if (width == 0 || height == 0) return p;
    if (width > 1024 || height > 1024) {
        // Scales the longer side to 1024 and keeps the proportions: 2048 by 512 becomes 1024 by
        // 256. The minimum of 1 keeps a very thin picture from losing a side: 4096 by 2 becomes
        // 1024 by 1.
        double f = 1024.0 / static_cast<double>(std::max(width, height));
        width = std::max<uint64_t>(1, static_cast<uint64_t>(static_cast<double>(width) * f));
        height = std::max<uint64_t>(1, static_cast<uint64_t>(static_cast<double>(height) * f));
    }
    PixelArray buffer;
    Picture out;
    if (!buffer.allocate(4 * width * height) || !picture_allocate(out, width, height)) return p;
    // The background is white, and shapes overwrite it without blending; smooth edges come only
    // from the averaging below.
    std::fill(buffer.data(), buffer.data() + buffer.size(), 0x00FFFFFFu);
    SvgBudget budget;
    SvgBuffer buf{buffer.data(), static_cast<int64_t>(2 * width), static_cast<int64_t>(2 * height), &budget.pixel_work};
    // Uses the final pixel size over the original view size, so truncation and shrinking are
    // absorbed here. The offsets below move the viewBox corner to pixel (0,0).
    double sx = 2.0 * static_cast<double>(width) / vb[2], sy = 2.0 * static_cast<double>(height) / vb[3];
    AffineMatrix base{sx, 0, 0, sy, -vb[0] * sx, -vb[1] * sy};
    svg_render(doc.substr(gt + 1), doc, base, buf, 0, budget);

    for (uint64_t y = 0; y < height; y++) {
        for (uint64_t x = 0; x < width; x++) {
            // Top left of the 2 by 2 block behind this output pixel; the row below is one buffer
            // width, 2 * width, further on.
            const uint32_t* row0 = buffer.data() + (2 * y) * (2 * width) + 2 * x;
            const uint32_t* row1 = row0 + 2 * width;
            uint32_t q[4] = {row0[0], row0[1], row1[0], row1[1]};
            uint32_t r = 0, g = 0, b = 0;
            for (uint32_t v : q) r += v >> 16 & 0xFF, g += v >> 8 & 0xFF, b += v & 0xFF;
            // Dividing the sum of four samples by 4 rounds down: two white and two black samples
            // give 510 >> 2 = 127 per channel.
            out.pixels.data()[y * width + x] = (r >> 2) << 16 | (g >> 2) << 8 | (b >> 2);
        }
    }
    return out;
}

}  // namespace gfx
