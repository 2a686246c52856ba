#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct stbtt_fontinfo;

namespace gfx {

// The TrueType/OpenType parser reads table offsets without checking them, so a font
// file is checked here first: the table directory, and every table and structure the
// parser reads, lie inside the file.

struct FontLayout {
    uint32_t font_start = 0;  // the first font of a collection
    uint32_t num_glyphs = 0;
    bool cff = false;
    uint32_t cff_offset = 0, cff_length = 0;
    uint32_t fdselect_offset = 0;  // within the CFF table; 0 for non-CID fonts
    uint32_t glyf_offset = 0, glyf_length = 0;
    uint32_t loca_offset = 0;
    uint16_t loca_format = 0;
};

// False when the parser must not be given the file.
bool font_file_check(std::span<const uint8_t> file, FontLayout& layout);

// After the parser opened a CFF font: limits its view of the CFF data to the table
// and checks that every structure it keeps lies inside; false refuses the font.
bool font_cff_bounds(stbtt_fontinfo& info, const FontLayout& layout);

// Whether a TrueType glyph's outline (and every component of a compound glyph) can be
// read inside its glyf range with bounded work.
bool font_glyph_check(std::span<const uint8_t> file, const FontLayout& layout, uint32_t glyph);

}  // namespace gfx
