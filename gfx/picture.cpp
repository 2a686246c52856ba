/*
 * Loads picture files, keeps the decoded results and draws them scaled into a window. A path
 * reaches px_image, which looks in a cache that lives as long as the process; on a miss the file
 * is read, decode_picture picks a decoder, and the result is stored whether it failed or not. A
 * usable picture then goes to draw_picture_fitted, which writes straight into the window's
 * surface.
 */
#include "gfx/picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/f64_int.h"
#include "base/text.h"
#include "gfx/file_source.h"

using namespace base;

namespace gfx {

namespace {

std::map<std::string, Picture, std::less<>>& picture_cache() {
    static std::map<std::string, Picture, std::less<>> cache;
    return cache;
}

bool has_svg_tag_near_start(std::span<const uint8_t> file) {
    if (file.size() < 4) return false;
    for (size_t off = 0; off <= 511 && off + 4 <= file.size(); off++) {
        if (file[off] == '<' && file[off + 1] == 's' && file[off + 2] == 'v' && file[off + 3] == 'g') return true;
    }
    return false;
}

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

bool picture_allocate(Picture& p, uint64_t width, uint64_t height) {
    p.failed = true;
    // Each side is checked alone first, so both are at most 2^24 and their product at most 2^48,
    // which cannot wrap in 64 bits.
    if (width == 0 || height == 0 || width > kPictureMaxPixels || height > kPictureMaxPixels ||
        width * height > kPictureMaxPixels)
        return false;
    if (!p.pixels.allocate(width * height)) return false;
    p.width = width;
    p.height = height;
    p.failed = false;
    return true;
}

Picture decode_picture(std::string_view path, std::span<const uint8_t> file) {
    // The order matters: a .bmp name wins over any contents, and an SVG name or tag over the PNG
    // signature.
    if (ends_with_ascii_lower(path, ".bmp")) return decode_bmp(file);
    if (ends_with_ascii_lower(path, ".svg") || has_svg_tag_near_start(file)) return decode_svg(file);
    if (file.size() >= 8 && std::equal(file.begin(), file.begin() + 8, kPngSignature)) return decode_png(file);
    return Picture{};
}

void draw_picture_fitted(Surface& surface, const Picture& p, double x, double y, double w,
                         double h) {
    if (p.failed) return;
    if (!(w >= 1)) w = 1;  // NaN too
    if (!(h >= 1)) h = 1;
    // The tighter side sets the scale: 200 x 100 in a 100 x 100 box gives s = 0.5, so 100 x 50
    // drawn 25 rows down.
    double s = std::min(w / static_cast<double>(p.width), h / static_cast<double>(p.height));
    int64_t dw = f64_to_i64(static_cast<double>(p.width) * s);
    int64_t dh = f64_to_i64(static_cast<double>(p.height) * s);
    if (dw < 1 || dh < 1) return;
    // Corners far off the canvas are limited so that the clipping below cannot overflow.
    constexpr int64_t kFar = int64_t{1} << 62;
    int64_t x0 = std::clamp(f64_to_i64(x + (w - static_cast<double>(dw)) / 2), -kFar, kFar);
    int64_t y0 = std::clamp(f64_to_i64(y + (h - static_cast<double>(dh)) / 2), -kFar, kFar);
    // Only the rows and columns that land on the canvas are visited.
    int64_t cw = static_cast<int64_t>(surface.width), ch = static_cast<int64_t>(surface.height);
    // With y0 = -30 the first 30 rows lie above the canvas, so i starts at 30.
    int64_t i0 = std::max<int64_t>(0, -y0), i1 = std::min<int64_t>(dh, ch - y0);
    int64_t j0 = std::max<int64_t>(0, -x0), j1 = std::min<int64_t>(dw, cw - x0);
    for (int64_t i = i0; i < i1; i++) {
        // Division by s can round up past the last source row, hence the limit.
        uint64_t sy = std::min<uint64_t>(static_cast<uint64_t>(std::floor(static_cast<double>(i) / s)), p.height - 1);
        for (int64_t j = j0; j < j1; j++) {
            uint64_t sx = std::min<uint64_t>(static_cast<uint64_t>(std::floor(static_cast<double>(j) / s)), p.width - 1);
            pixel_at(surface, x0 + j, y0 + i) = p.at(sx, sy);
        }
    }
}

bool px_image(WindowCanvas& c, std::string_view path, double x, double y, double w, double h) {
    auto& cache = picture_cache();
    auto it = cache.find(path);
    if (it == cache.end()) {
        Picture p;
        if (auto bytes = gfx_read_file(path)) p = decode_picture(path, *bytes);
        // A failed read or decode is stored too, so the same path is not tried again.
        it = cache.emplace(std::string(path), std::move(p)).first;
    }
    if (it->second.failed || !c.exists) return false;
    draw_picture_fitted(c.surface, it->second, x, y, w, h);
    return true;
}

}  // namespace gfx
