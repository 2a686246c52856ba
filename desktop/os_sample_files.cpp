#include <array>
#include <span>

#include "desktop/os_builtins.h"

namespace desktop {

namespace {

constexpr std::string_view kWelcome =
    "Welcome to VeskOS!\n"
    "\n"
    "Your home folders:\n"
    "  Documents  - text and notes\n"
    "  Photos     - BMP / PNG / SVG pictures\n"
    "  Music      - WAV audio\n"
    "  Videos     - video files\n"
    "  Graphics   - SVG drawings and .vesk graphics programs\n"
    "  3D Models  - 3D model files\n"
    "  Programs   - veskfu programs and downloaded source\n"
    "  Scripts    - .vesk scripts\n"
    "\n"
    "On the Raspberry Pi this home is built into the image (read-only)\n"
    "until VeskOS can read and write the SD card.\n";

constexpr std::string_view kHello =
    "// A Vesk script -- open it from Files, or `vesk run` it from the console.\n"
    "bind main = do {\n"
    "    println(\"Hello from VeskOS!\")\n"
    "    println(\"2 + 2 = \", 2 + 2)\n"
    "}\n";

constexpr std::string_view kBadge =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 200\">"
    "<rect width=\"200\" height=\"200\" fill=\"#241B33\"/>"
    "<circle cx=\"100\" cy=\"100\" r=\"70\" fill=\"#4A8FE0\"/>"
    "<polygon points=\"100,48 146,140 54,140\" fill=\"#FFFFFF\"/></svg>\n";

constexpr std::string_view kFib =
    "#!/usr/bin/env vesk\n"
    "// 피보나치 수열 — 한국어 예제 (Fibonacci, in Korean)\n"
    "// fn → 함수 · if → 만약 · else → 아니면 · for → 위해 · in → 안에 · number → 숫자\n"
    "\n"
    "함수 피보나치(n: 숫자) -> 숫자 {\n"
    "    만약 n <= 1 {\n"
    "        n\n"
    "    } 아니면 {\n"
    "        피보나치(n - 1) + 피보나치(n - 2)\n"
    "    }\n"
    "}\n"
    "\n"
    "바인드 시작 = 실행 {\n"
    "    위해 i 안에 0..10 {\n"
    "        출력(\"피보나치(\", i, \") = \", 피보나치(i))\n"
    "    }\n"
    "}\n";

constexpr std::string_view kSpiral =
    "// A VeskOS graphics program: a hue-cycling spiral drawn with the px_* API the\n"
    "// VeskOS desktop and VeskStationX use. Run it with `vesk run` from the\n"
    "// console / Terminal, or open it from Files. Esc or Q quits.\n"
    "\n"
    "fn rgb(r, g, b) { floor(r) * 65536.0 + floor(g) * 256.0 + floor(b) }\n"
    "\n"
    "// Hue 0..1 to a saturated colour.\n"
    "fn hue(h) {\n"
    "    bind k = (h - floor(h)) * 6.0\n"
    "    bind f = k - floor(k)\n"
    "    bind seg = floor(k)\n"
    "    if seg == 0.0 { return rgb(255.0, f * 255.0, 0.0) }\n"
    "    if seg == 1.0 { return rgb((1.0 - f) * 255.0, 255.0, 0.0) }\n"
    "    if seg == 2.0 { return rgb(0.0, 255.0, f * 255.0) }\n"
    "    if seg == 3.0 { return rgb(0.0, (1.0 - f) * 255.0, 255.0) }\n"
    "    if seg == 4.0 { return rgb(f * 255.0, 0.0, 255.0) }\n"
    "    rgb(255.0, 0.0, (1.0 - f) * 255.0)\n"
    "}\n"
    "\n"
    "bind W = 800.0\n"
    "bind H = 600.0\n"
    "\n"
    "bind main = do {\n"
    "    open_window(W, H, \"Spiral\", 1)\n"
    "    bind t = 0.0\n"
    "    while window_is_open() {\n"
    "        if key_pressed(\"escape\") || key_pressed(\"q\") { close_window() }\n"
    "        px_rect(0.0, 0.0, W, H, rgb(18.0, 14.0, 26.0))\n"
    "        bind i = 0.0\n"
    "        while i < 360.0 {\n"
    "            bind a = i * 0.08 + t\n"
    "            bind r = i * 0.7\n"
    "            px_disc(W / 2.0 + cos(a) * r, H / 2.0 + sin(a) * r, 2.0 + i / 60.0, hue(i / 360.0 + t / 8.0))\n"
    "            bind i = i + 1.0\n"
    "        }\n"
    "        px_text8(12.0, 12.0, 16777215.0, \"spiral.vesk -- running on the in-kernel Vesk interpreter (Esc quits)\")\n"
    "        present()\n"
    "        bind t = t + 0.03\n"
    "    }\n"
    "}\n";

constexpr std::string_view kGfx =
    "# ════════════════════════════════════════════════════════════════════════════\n"
    "# gfx.vesk — Vesk graphics demo: coloured geometric shapes\n"
    "#\n"
    "# Run:  vesk run examples/gfx.vesk\n"
    "# Press Escape or close the window to quit.\n"
    "# ════════════════════════════════════════════════════════════════════════════\n"
    "\n"
    "ฟังก์ชัน draw_frame(frame) {\n"
    "    # Dark background\n"
    "    fill(10, 10, 20)\n"
    "\n"
    "    ผูก cx = 400\n"
    "    ผูก cy = 300\n"
    "    ผูก r1 = 200\n"
    "    ผูก r2 = 100\n"
    "\n"
    "    # Three overlapping coloured triangles\n"
    "    set_color(220, 60, 60)\n"
    "    triangle(cx,        cy - r1,\n"
    "             cx - r2,   cy + r1 / 2,\n"
    "             cx + r2,   cy + r1 / 2)\n"
    "\n"
    "    set_color(60, 220, 60)\n"
    "    triangle(cx,        cy + r1,\n"
    "             cx - r2,   cy - r1 / 2,\n"
    "             cx + r2,   cy - r1 / 2)\n"
    "\n"
    "    set_color(60, 60, 220)\n"
    "    triangle(cx - r1,   cy,\n"
    "             cx + r1 / 2, cy - r2,\n"
    "             cx + r1 / 2, cy + r2)\n"
    "\n"
    "    # Bright central diamond\n"
    "    set_color(255, 220, 60)\n"
    "    triangle(cx,       cy - 55,  cx - 55, cy,  cx + 55, cy)\n"
    "    triangle(cx,       cy + 55,  cx - 55, cy,  cx + 55, cy)\n"
    "\n"
    "    # Border\n"
    "    set_color(60, 200, 255)\n"
    "    line(0,   0,   799, 0)\n"
    "    line(799, 0,   799, 599)\n"
    "    line(799, 599, 0,   599)\n"
    "    line(0,   599, 0,   0)\n"
    "}\n"
    "\n"
    "ผูก start = ทำ {\n"
    "    open_window(800, 600, \"Vesk Graphics Demo\")\n"
    "\n"
    "    ผูก frame = 0\n"
    "    ขณะที่ window_is_open() {\n"
    "        draw_frame(frame)\n"
    "        แสดง()\n"
    "        ผูก frame = frame + 1\n"
    "    }\n"
    "}\n";

constexpr std::array<SampleFile, 6> kSamples{{
    {"Scripts/fib.vesk", kFib},
    {"Graphics/spiral.vesk", kSpiral},
    {"Graphics/gfx.vesk", kGfx},
    {"Scripts/hello.vesk", kHello},
    {"Graphics/vesk-badge.svg", kBadge},
    {"Documents/Welcome.txt", kWelcome},
}};

}  // namespace

std::span<const SampleFile> os_sample_files() { return kSamples; }

}  // namespace desktop
