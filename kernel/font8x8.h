#pragma once
#include <cstdint>

namespace kernel {

// 8x8 console glyphs for the bytes 32 to 126, top row first; bit 0 is the leftmost pixel.
extern const uint8_t Font8x8[95][8];

// The glyph rows of a byte; bytes outside 32..126 give the blank glyph.
inline const uint8_t* font8x8_glyph(uint8_t c) {
    return Font8x8[(c >= 32 && c <= 126) ? c - 32 : 0];
}

}  // namespace kernel
