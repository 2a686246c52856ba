#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/canvas.h"

namespace gfx {

// A decoded picture: failed, or width x height words 0x00RRGGBB, top row first.
struct Picture {
    bool failed = true;
    uint64_t width = 0;
    uint64_t height = 0;
    PixelArray pixels;
    uint32_t at(uint64_t x, uint64_t y) const { return pixels.data()[y * width + x]; }
};

// Headers can name far more pixels than memory holds: larger pictures are refused.
constexpr uint64_t kPictureMaxPixels = 4096ull * 4096ull;

// A raster of width x height black pixels, or false when the size is refused (zero,
// above the pixel limit) or the heap cannot supply it.
bool picture_allocate(Picture& p, uint64_t width, uint64_t height);

Picture decode_bmp(std::span<const uint8_t> file);
Picture decode_png(std::span<const uint8_t> file);
Picture decode_svg(std::span<const uint8_t> file);

// The decoder the path's name and the file's first bytes choose (BMP, SVG, PNG), or failed.
Picture decode_picture(std::string_view path, std::span<const uint8_t> file);

// Draws a raster fitted into the box (aspect kept, centred, nearest neighbour), copying
// pixels unchanged and ignoring the clip rectangle.
void draw_picture_fitted(Surface& surface, const Picture& p, double x, double y, double w,
                         double h);

// The picture of a path, decoded once per path text and cached for the run; then drawn
// fitted into c when it has a window. False for a failed picture or no window.
bool px_image(WindowCanvas& c, std::string_view path, double x, double y, double w, double h);

}  // namespace gfx
