#pragma once
#include <cstdint>

#include "gfx/canvas.h"

// A scene using every primitive, scaled to the canvas: the image and the host render
// it to show that both targets give the same pixels.
void draw_test_scene(WindowCanvas& c);
// FNV-1a over the pixel words, little-endian bytes.
uint64_t canvas_hash(const WindowCanvas& c);
