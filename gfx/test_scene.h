#pragma once
#include <cstdint>

#include "gfx/canvas.h"

namespace gfx {

// A scene using every primitive, scaled to the surface: the image and the host render
// it to show that both targets give the same pixels.
void draw_test_scene(Surface& surface, Pen& pen);
// FNV-1a over the pixel words, little-endian bytes.
uint64_t canvas_hash(const Surface& surface);

}  // namespace gfx
