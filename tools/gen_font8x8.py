#!/usr/bin/env python3
"""Turns the 8x8 glyph data file into the C++ table Font8x8 (bytes 32 to 126)."""
import sys

src, out = sys.argv[1], sys.argv[2]
glyphs = {}
for line in open(src, encoding="ascii"):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    parts = line.split()
    code = int(parts[0], 16)
    rows = [int(b, 16) for b in parts[1:9]]
    if len(rows) != 8 or not 32 <= code <= 126:
        sys.exit(f"bad glyph line: {line}")
    glyphs[code] = rows
missing = [c for c in range(32, 127) if c not in glyphs]
if missing:
    sys.exit(f"missing glyphs: {missing}")
with open(out, "w", encoding="ascii") as f:
    f.write("// Generated from font8x8-basic.txt; do not edit.\n")
    f.write('#include "kernel/font8x8.h"\n\n')
    f.write("namespace kernel {\n\n")
    f.write("const uint8_t Font8x8[95][8] = {\n")
    for c in range(32, 127):
        f.write("    {" + ", ".join(f"0x{b:02X}" for b in glyphs[c]) + f"}},  // {c}\n")
    f.write("};\n")
    f.write("\n}  // namespace kernel\n")
