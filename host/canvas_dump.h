#pragma once
// What the host's drawing commands print and write for a drawn canvas: its hash on
// stdout, the pixels as raw 0x00RRGGBB words (little-endian, row by row) and as a PNG.
#include "gfx/canvas.h"

namespace host {

// Writes the files whose path is given (null skips one). Gives the command's exit
// status: 0, or 1 when a file could not be written.
int canvas_dump(const gfx::Surface& s, const char* raw_path, const char* png_path);

}  // namespace host
