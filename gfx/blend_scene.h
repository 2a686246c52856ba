#pragma once
#include <cstdint>

#include "gfx/canvas.h"

namespace gfx {

// Drawing on the blend kernel that the image and the host do alike, so that their pixels
// can be compared: batches of anti-aliased lines, glyph rows and blended rectangles, each
// over a fixed pattern of words (top bytes and runs of one colour among them).
enum class BlendPart : uint8_t { lines, glyph_rows, rects };
constexpr BlendPart kBlendParts[] = {BlendPart::lines, BlendPart::glyph_rows, BlendPart::rects};
const char* blend_part_name(BlendPart part);

// Fills the surface with the pattern, then draws the part scaled to it.
void draw_blend_part(Surface& surface, BlendPart part);

}  // namespace gfx
