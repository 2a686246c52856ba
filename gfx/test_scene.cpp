#include "gfx/test_scene.h"

#include "gfx/raster.h"

namespace gfx {

namespace {
// Directions as literals: the scene must not depend on either target's sin and cos.
constexpr double kRays[12][2] = {{1.0000, 0.0000}, {0.8660, 0.5000}, {0.5000, 0.8660}, {-0.0000, 1.0000}, {-0.5000, 0.8660}, {-0.8660, 0.5000}, {-1.0000, -0.0000}, {-0.8660, -0.5000}, {-0.5000, -0.8660}, {0.0000, -1.0000}, {0.5000, -0.8660}, {0.8660, -0.5000}};
constexpr double kStar[5][2] = {{-0.0000, -1.0000}, {0.5878, 0.8090}, {-0.9510, -0.3091}, {0.9511, -0.3089}, {-0.5879, 0.8090}};
}  // namespace

void draw_test_scene(Surface& surface, Pen& pen) {
    double w = static_cast<double>(surface.width), h = static_cast<double>(surface.height);
    double u = (w < h ? w : h) / 100.0;  // scene unit
    fill_rect_alpha(surface, pen, 0, 0, INT32_MAX, INT32_MAX, Rgb{16, 16, 24}, 1.0f);
    px_rect(surface, pen, 2.5 * u, 2.5 * u, 30 * u, 20 * u, 0x3366CC, 1);
    px_rect(surface, pen, 12.3 * u, 10.7 * u, 30 * u, 20 * u, 0xFF8800, 0.45);
    px_hline(surface, pen, 0, 26 * u, w, 0xCCCCCC, 0.3);
    px_vline(surface, pen, 50 * u, 0, h, 0xCCCCCC, 0.7);
    px_outline(surface, pen, 45.5 * u, 3 * u, 20 * u, 12 * u, 0x00FF88, 0.8);
    for (int i = 0; i < 12; i++)
        px_line(surface, pen, 80 * u, 20 * u, 80 * u + 18 * u * kRays[i][0], 20 * u + 15.5 * u * kRays[i][1],
                0xFFFFFF, 0.35 + i * 0.05);
    pen.colour = 0xFFCC00;
    draw_line(surface, pen, 1.25, h - 1.75, w - 3.5, 30 * u);
    px_disc(surface, pen, 15.5 * u, 45.25 * u, 9.3 * u, 0xE03050, 1);
    px_disc(surface, pen, 22 * u, 50 * u, 7.1 * u, 0x30E0A0, 0.5);
    px_ring(surface, pen, 40.2 * u, 45.7 * u, 8.8 * u, 0xFFFFFF, 0.9);
    px_rrect(surface, pen, 55.5 * u, 35.25 * u, 30 * u, 18 * u, 5.5 * u, 0x8C9098, 1);
    px_rrect_outline(surface, pen, 57 * u, 57 * u, 28.5 * u, 16 * u, 4 * u, 0xFFFFFF, 1);
    pen.theme = 1;
    px_rect(surface, pen, 88 * u, 35 * u, 8 * u, 8 * u, 0xCDD0D8, 1);
    pen.theme = 0;
    set_color_hsl(pen, 200, 80, 55);
    PointD tri[] = {{5 * u, 60 * u}, {30.5 * u, 64.25 * u}, {12 * u, 85.5 * u}};
    draw_poly_fill(surface, pen, tri, 3, pen.colour);
    PointD star[5];
    for (int i = 0; i < 5; i++) star[i] = {42 * u + 12 * u * kStar[i][0], 75 * u + 12 * u * kStar[i][1]};
    set_color_hsl(pen, 40, 90, 60);
    draw_poly_fill(surface, pen, star, 5, pen.colour);
    pen.colour = 0x66FF66;
    draw_circle(surface, pen, 70 * u, 80 * u, 10 * u);
    draw_filled_circle(surface, pen, 88 * u, 80 * u, 6 * u);
    for (int i = 0; i < 20; i++) draw_pixel(surface, pen, 60 * u + i * 1.7, 92 * u);
    px_text8(surface, pen, 3 * u, 90 * u, 0xFFFFFF, "VeskOS 8x8 {}~", 1);
    px_text8(surface, pen, 3 * u, 94 * u, 0xFFDD55, "Ab", 2);
    pen.clip_on = 1;
    pen.clip_x0 = static_cast<int32_t>(60 * u), pen.clip_y0 = static_cast<int32_t>(5 * u);
    pen.clip_x1 = static_cast<int32_t>(75 * u), pen.clip_y1 = static_cast<int32_t>(30 * u);
    px_disc(surface, pen, 70 * u, 20 * u, 12 * u, 0x2255FF, 0.6);
    px_text8(surface, pen, 58 * u, 16 * u, 0xFF00FF, "clip", 2);
    pen.clip_on = 0;
}

uint64_t canvas_hash(const Surface& surface) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint64_t i = 0; i < surface.pixels.size(); i++)
        for (int s = 0; s < 32; s += 8) {
            h ^= (surface.pixels.data()[i] >> s) & 255;
            h *= 0x100000001b3ull;
        }
    return h;
}

}  // namespace gfx
