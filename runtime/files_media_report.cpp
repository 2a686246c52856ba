/*
 * Runs built-in files, fonts, text drawing and picture decoders through a fixed script and prints
 * one line or more for each step. Pixels are reduced to a hash, so a transcript can be compared as
 * plain text and still show a changed pixel. media_report first puts the SVG sample into the
 * embedded file table, because the script later draws it by path, and then starts the script.
 */
#include "runtime/files_media_report.h"

#include <zlib.h>

#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "kernel/console.h"
#include "kernel/selftest.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "runtime/number_text.h"
#include "runtime/paths.h"

using namespace kernel;
using namespace gfx;

namespace runtime {

namespace {

void line(const std::string& s) {
    console_write(s.data(), s.size());
    console_write("\n");
}

std::string num(double v) {
    std::string out;
    number_to_text(out, v);
    return out;
}

// FNV-1a folded over whole 32-bit pixels instead of bytes, so the result differs from a bytewise
// FNV-1a of the same memory. The hash is printed as 16 hex digits, highest four bits first.
std::string hash_words(const uint32_t* p, uint64_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint64_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int s = 60; s >= 0; s -= 4) out.push_back(digits[(h >> s) & 15]);
    return out;
}

void picture_line(const char* what, const Picture& p) {
    if (p.failed) return line(std::string("picture ") + what + " failed");
    line(std::string("picture ") + what + " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " " +
         hash_words(p.pixels.data(), p.width * p.height));
}

// Builds a 16x16 RGBA picture in memory. Each row is one filter byte and 64 colour bytes, 1040
// bytes in all. The colours are stored without applying the filter, so for rows with a filter
// other than 0 the decoder reconstructs values that differ from the plain gradient.
std::vector<uint8_t> gradient_png() {
    std::vector<uint8_t> raw;
    for (int y = 0; y < 16; y++) {
        raw.push_back(static_cast<uint8_t>(y % 5));  // every filter type
        for (int x = 0; x < 16; x++) raw.insert(raw.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x ^ y), 255});
    }
    // compressBound gives the worst case; compress2 then stores the real length in size, and the
    // resize cuts the buffer to it.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), raw.size(), 9);
    z.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A chunk is a big-endian length, a four-letter type, the data and a CRC. The CRC is left as
    // four zero bytes, so the picture decodes only where checksums are not enforced.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(data.size() >> s));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        png.insert(png.end(), 4, 0);
    };
    // Width 16, height 16, 8 bits per channel, colour type 6 (RGBA), no interlacing. These must
    // agree with the row layout built above.
    chunk("IHDR", {0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0});
    chunk("IDAT", z);
    chunk("IEND", {});
    return png;
}

constexpr const char* kSvg =
    "<svg viewBox='0 0 40 30'><defs><linearGradient id='g'><stop stop-color='#f80'/><stop stop-color='navy'/>"
    "</linearGradient><symbol id='s'><circle cx='5' cy='5' r='4' fill='teal'/></symbol></defs>"
    "<rect x='1' y='1' width='38' height='28' fill='url(#g)'/><g transform='rotate(30 20 15) scale(1.5)'>"
    "<path d='M2 2 C 10 0 12 8 20 4 Q 25 10 14 16 z' fill='rgb(200,40,90)'/><use href='#s' x='3' y='6'/></g>"
    "<polyline points='0,29 10,20 20,25 40,0' stroke='white'/></svg>";

void media_report_run() {
    embedded_add_builtin_assets();
    for (const char* path : {"assets/font.ttf", "./assets/fonts/Daemon.otf", "assets/none"}) {
        auto bytes = read_file(path);
        line(std::string("file ") + path + " " + (bytes ? std::to_string(bytes->size()) : "missing"));
    }
    for (const char* folder : {"assets", "assets/fonts"}) {
        std::string names;
        for (const ListingEntry& e : list_dir(folder)) {
            names.append(" ").append(e.name);
            if (e.is_folder) names.append("/");
            else names.append(":").append(std::to_string(e.size));
        }
        line(std::string("list '") + folder + "'" + names);
    }
    line("resolve " + resolve_path("Documents/../notes.txt") + " home " + fs_home());

    // Both fonts are loaded before the line with the failing or extra name is built, which keeps
    // the order of the loads fixed.
    int32_t cjk = font_load("assets/font.ttf"), latin = font_load("assets/fonts/Daemon.otf");
    line("fonts " + std::to_string(cjk) + " " + std::to_string(latin) + " " + std::to_string(font_load("x.ttf")));
    for (double size : {16.0, 23.5}) {
        line("width " + num(size) + " " + num(font_width(latin, size, "Hello, world")) + " " +
             num(font_width(cjk, size, "中文字体 Hello")) + " fit '" + px_fit(latin, size, 60, "Hello, world") + "'");
    }
    // A canvas that belongs to no window, marked as existing by hand. If its surface cannot be
    // allocated, the text and image lines are both left out.
    WindowCanvas c;
    c.exists = true;
    if (c.surface.allocate(240, 64)) {
        px_text(c, latin, 4, 2, 21, 0xE0C060, "Vesk glyphs 0123");
        px_text(c, cjk, 4, 30, 24.5, 0x60C0E0, "中文字体 ok");
        line("text " + hash_words(c.surface.pixels.data(), 240 * 64));
        c.surface.pixels.allocate(240 * 64);
        px_image(c, "selftest/picture.svg", 0, 0, 240, 64);
        // Covers the whole 240x64 surface, so pixels the picture leaves untouched count as well.
        line("image " + hash_words(c.surface.pixels.data(), 240 * 64));
    }

    picture_line("wallpaper", decode_bmp(embedded_wallpaper_bmp()));
    auto png = gradient_png();
    picture_line("png", decode_png(png));
    std::string svg(kSvg);
    picture_line("svg", decode_svg({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}));
}

}  // namespace

void media_report() {
    static bool table_rows = false;
    if (!table_rows) {
        // The sample is added once however often the self-test runs; the script itself runs again
        // each time.
        table_rows = true;
        std::string svg(kSvg);
        embedded_add_owned("selftest/picture.svg", std::vector<uint8_t>(svg.begin(), svg.end()));
    }
    media_report_run();
}

void register_media_selftests() {
    selftest_register("media", media_report);
}

}  // namespace runtime
