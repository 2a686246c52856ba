// The TrueType/OpenType parser and rasterizer (stb_truetype from Debian's libstb-dev),
// compiled once here for both targets. Callers check font files first (font_check.h).
#include <cmath>
#include <cstdlib>
#include <cstring>

// Has to precede the include. The parser's own assertions then do nothing, so a failed one does
// not stop it.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "gfx/font_check.h"

namespace gfx {

bool font_cff_bounds(stbtt_fontinfo& info, const FontLayout& layout) {
    if (!layout.cff) return true;
    const unsigned char* begin = info.data + layout.cff_offset;
    const unsigned char* end = begin + layout.cff_length;
    info.cff.size = static_cast<int>(layout.cff_length);
    // The selector data is allowed to run from its offset to the table's end. A size of 0 means
    // the font has none and stays so.
    if (info.fdselect.size) info.fdselect.size = static_cast<int>(layout.cff_length - layout.fdselect_offset);
    for (const stbtt__buf* b : {&info.cff, &info.charstrings, &info.gsubrs, &info.subrs, &info.fontdicts, &info.fdselect}) {
        // An empty buffer has no bytes to place, so its pointer is not compared.
        if (!b->size) continue;
        // A buffer may end exactly at the table's end.
        if (b->data < begin || b->size < 0 || b->data + b->size > end) return false;
    }
    return true;
}

}  // namespace gfx
