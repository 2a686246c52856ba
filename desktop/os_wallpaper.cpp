#include <algorithm>
#include <cstring>

#include "base/f64_int.h"
#include "desktop/os_builtins.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

using namespace base;
using namespace gfx;
using namespace runtime;

namespace desktop {

namespace {

constexpr uint64_t kPicW = 1920;
constexpr uint64_t kPicH = 1080;
constexpr uint64_t kHeader = 54;

// The wallpaper scaled to one canvas size; rebuilt when the size changes.
struct WallpaperCache {
    bool valid = false;
    uint64_t width = 0, height = 0;
    PixelArray pixels;
};
WallpaperCache wallpaper_cache;

// Pixel of the built-in bitmap (file row 0 is the bottom row); black past its end.
uint32_t bmp_pixel(std::span<const uint8_t> bmp, uint64_t file_row, uint64_t col) {
    uint64_t at = kHeader + (file_row * kPicW + col) * 3;
    if (at + 3 > bmp.size()) return 0;
    return (uint32_t{bmp[at + 2]} << 16) | (uint32_t{bmp[at + 1]} << 8) | bmp[at];
}

bool rebuild(uint64_t w, uint64_t h) {
    PixelArray fresh;
    if (!fresh.allocate(w * h)) return false;
    std::span<const uint8_t> bmp = embedded_wallpaper_bmp();
    // Cover the canvas and centre the picture; the overflow is cut off.
    double c = std::max(static_cast<double>(w) / kPicW, static_cast<double>(h) / kPicH);
    double ox = (c * kPicW - static_cast<double>(w)) * 0.5;
    double oy = (c * kPicH - static_cast<double>(h)) * 0.5;
    uint32_t* out = fresh.data();
    for (uint64_t y = 0; y < h; y++) {
        uint64_t src_row = f64_to_int<uint64_t>((oy + static_cast<double>(y)) / c);
        uint64_t file_row = src_row >= kPicH ? 0 : kPicH - 1 - src_row;
        for (uint64_t x = 0; x < w; x++) {
            uint64_t src_col = std::min<uint64_t>(f64_to_int<uint64_t>((ox + static_cast<double>(x)) / c), kPicW - 1);
            out[y * w + x] = bmp_pixel(bmp, file_row, src_col);
        }
    }
    wallpaper_cache.pixels = std::move(fresh);  // the old cache goes here
    wallpaper_cache.width = w;
    wallpaper_cache.height = h;
    wallpaper_cache.valid = true;
    return true;
}

}  // namespace

bool os_wallpaper() {
    WindowCanvas& c = run_context().window;
    if (!c.exists) return false;
    if (!wallpaper_cache.valid || wallpaper_cache.width != c.surface.width || wallpaper_cache.height != c.surface.height) {
        if (!rebuild(c.surface.width, c.surface.height)) return false;
    }
    if (wallpaper_cache.pixels.size() != c.surface.pixels.size()) return false;
    memcpy(c.surface.pixels.data(), wallpaper_cache.pixels.data(), c.surface.pixels.size() * sizeof(uint32_t));
    return true;
}

}  // namespace desktop
