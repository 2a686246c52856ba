"""Reads text drawn with the 8x8 console glyphs back from a screen dump."""
import os


def load_glyphs():
    path = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "data", "font8x8-basic.txt")
    glyphs = {}
    for line in open(path, encoding="ascii"):
        parts = line.split()
        if not parts or parts[0].startswith("#"):
            continue
        glyphs[tuple(int(b, 16) for b in parts[1:9])] = chr(int(parts[0], 16))
    return glyphs


GLYPHS = load_glyphs()


def read_text(pixel, x, y, n, fg, scale=1):
    """The n characters drawn in colour fg (r, g, b) from framebuffer pixel (x, y); '?' where
    a cell matches no glyph."""
    out = ""
    for i in range(n):
        rows = []
        for r in range(8):
            bits = 0
            for c in range(8):
                if pixel(x + (8 * i + c) * scale, y + r * scale) == fg:
                    bits |= 1 << c
            rows.append(bits)
        out += GLYPHS.get(tuple(rows), "?")
    return out


def rgb(colour):
    return (colour >> 16) & 255, (colour >> 8) & 255, colour & 255
