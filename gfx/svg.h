#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

// The SVG subset: a tag scanner (no XML parser) that draws filled shapes and paths,
// one-pixel outlines, groups with transforms and `use` references into a white buffer
// at twice the picture size; decode_svg (gfx/picture.h) averages it down.

struct AffineMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
// Applies t first, then p.
AffineMatrix affine_compose(const AffineMatrix& p, const AffineMatrix& t);

struct SvgPoint {
    double x, y;
};
using SvgSubpath = std::vector<SvgPoint>;

std::optional<std::string_view> svg_attr(std::string_view tag, std::string_view name);
std::optional<std::string_view> svg_find_by_id(std::string_view doc, std::string_view id);
std::string_view svg_use_content(std::string_view element);
AffineMatrix svg_transform(std::string_view text);
std::optional<uint32_t> svg_named_color(std::string_view text);
std::vector<SvgSubpath> svg_path_data(std::string_view text);
bool svg_path_numbers(std::string_view text, size_t& pos, int n, double* out);
double svg_number(std::string_view text);
std::string_view svg_strip_hash(std::string_view text);
// The sine and cosine approximations the renderer uses for rotations and circles.
double svg_sin(double x);
double svg_cos(double x);

struct SvgBuffer {
    uint32_t* pixels;
    int64_t width, height;
    uint64_t* pixel_work = nullptr;  // charged with the rows and pixels the routines touch
};
void fill_polygon(SvgBuffer& buf, const SvgPoint* points, size_t n, uint32_t colour);
void stroke_polyline(SvgBuffer& buf, const SvgPoint* points, size_t n, uint32_t colour);

// Work limits of one document, shared by all its passes: `use` chains can multiply
// passes, so the whole document gets a budget of tags, passes and drawn pixels.
struct SvgBudget {
    uint64_t tags = 0;
    uint64_t passes = 0;
    uint64_t pixel_work = 0;
    bool spent() const;
};
constexpr uint64_t kSvgTagsPerPass = 12000;
constexpr int kSvgMaxDepth = 7;
constexpr uint64_t kSvgDocumentTags = 240000;
constexpr uint64_t kSvgDocumentPasses = 4096;
constexpr uint64_t kSvgDocumentPixelWork = 1ull << 30;

void svg_render(std::string_view content, std::string_view doc, const AffineMatrix& base, SvgBuffer& buf,
                int depth, SvgBudget& budget);

}  // namespace gfx
