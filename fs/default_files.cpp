#include "fs/default_files.h"

namespace veskfs {

// Sample files for a new home folder, each text ending with a line feed.
namespace {
constexpr char k_hello[] = R"VESK(// A Vesk script -- open it from Files, or `vesk run` it from the console.
bind main = do {
    println("Hello from VeskOS!")
    println("2 + 2 = ", 2 + 2)
}
)VESK";
constexpr char k_badge[] = R"VESK(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200"><rect width="200" height="200" fill="#241B33"/><circle cx="100" cy="100" r="70" fill="#4A8FE0"/><polygon points="100,48 146,140 54,140" fill="#FFFFFF"/></svg>
)VESK";
constexpr char k_welcome[] = R"VESK(Welcome to VeskOS!

Your home folders:
  Documents  - text and notes
  Photos     - BMP / PNG / SVG pictures
  Music      - WAV audio
  Videos     - video files
  Graphics   - SVG drawings and .vesk graphics programs
  3D Models  - 3D model files
  Programs   - veskfu programs and downloaded source
  Scripts    - .vesk scripts (open one to run it)
)VESK";
constexpr char k_fib[] = R"VESK(#!/usr/bin/env vesk
// 피보나치 수열 — 한국어 예제 (Fibonacci, in Korean)
// fn → 함수 · if → 만약 · else → 아니면 · for → 위해 · in → 안에 · number → 숫자

함수 피보나치(n: 숫자) -> 숫자 {
    만약 n <= 1 {
        n
    } 아니면 {
        피보나치(n - 1) + 피보나치(n - 2)
    }
}

바인드 시작 = 실행 {
    위해 i 안에 0..10 {
        출력("피보나치(", i, ") = ", 피보나치(i))
    }
}
)VESK";
constexpr char k_spiral[] = R"VESK(// A VeskOS graphics program: a hue-cycling spiral drawn with the px_* API the
// VeskOS desktop and VeskStationX use. Run it with `vesk run` from the
// console / Terminal, or open it from Files. Esc or Q quits.

fn rgb(r, g, b) { floor(r) * 65536.0 + floor(g) * 256.0 + floor(b) }

// Hue 0..1 to a saturated colour.
fn hue(h) {
    bind k = (h - floor(h)) * 6.0
    bind f = k - floor(k)
    bind seg = floor(k)
    if seg == 0.0 { return rgb(255.0, f * 255.0, 0.0) }
    if seg == 1.0 { return rgb((1.0 - f) * 255.0, 255.0, 0.0) }
    if seg == 2.0 { return rgb(0.0, 255.0, f * 255.0) }
    if seg == 3.0 { return rgb(0.0, (1.0 - f) * 255.0, 255.0) }
    if seg == 4.0 { return rgb(f * 255.0, 0.0, 255.0) }
    rgb(255.0, 0.0, (1.0 - f) * 255.0)
}

bind W = 800.0
bind H = 600.0

bind main = do {
    open_window(W, H, "Spiral", 1)
    bind t = 0.0
    while window_is_open() {
        if key_pressed("escape") || key_pressed("q") { close_window() }
        px_rect(0.0, 0.0, W, H, rgb(18.0, 14.0, 26.0))
        bind i = 0.0
        while i < 360.0 {
            bind a = i * 0.08 + t
            bind r = i * 0.7
            px_disc(W / 2.0 + cos(a) * r, H / 2.0 + sin(a) * r, 2.0 + i / 60.0, hue(i / 360.0 + t / 8.0))
            bind i = i + 1.0
        }
        px_text8(12.0, 12.0, 16777215.0, "spiral.vesk -- running on the in-kernel Vesk interpreter (Esc quits)")
        present()
        bind t = t + 0.03
    }
}
)VESK";
constexpr char k_gfx[] = R"VESK(# ════════════════════════════════════════════════════════════════════════════
# gfx.vesk — Vesk graphics demo: coloured geometric shapes
#
# Run:  vesk run examples/gfx.vesk
# Press Escape or close the window to quit.
# ════════════════════════════════════════════════════════════════════════════

ฟังก์ชัน draw_frame(frame) {
    # Dark background
    fill(10, 10, 20)

    ผูก cx = 400
    ผูก cy = 300
    ผูก r1 = 200
    ผูก r2 = 100

    # Three overlapping coloured triangles
    set_color(220, 60, 60)
    triangle(cx,        cy - r1,
             cx - r2,   cy + r1 / 2,
             cx + r2,   cy + r1 / 2)

    set_color(60, 220, 60)
    triangle(cx,        cy + r1,
             cx - r2,   cy - r1 / 2,
             cx + r2,   cy - r1 / 2)

    set_color(60, 60, 220)
    triangle(cx - r1,   cy,
             cx + r1 / 2, cy - r2,
             cx + r1 / 2, cy + r2)

    # Bright central diamond
    set_color(255, 220, 60)
    triangle(cx,       cy - 55,  cx - 55, cy,  cx + 55, cy)
    triangle(cx,       cy + 55,  cx - 55, cy,  cx + 55, cy)

    # Border
    set_color(60, 200, 255)
    line(0,   0,   799, 0)
    line(799, 0,   799, 599)
    line(799, 599, 0,   599)
    line(0,   599, 0,   0)
}

ผูก start = ทำ {
    open_window(800, 600, "Vesk Graphics Demo")

    ผูก frame = 0
    ขณะที่ window_is_open() {
        draw_frame(frame)
        แสดง()
        ผูก frame = frame + 1
    }
}
)VESK";
}  // namespace


const DefaultFile kDefaultFiles[6] = {
    {"Scripts/hello.vesk", k_hello},
    {"Graphics/vesk-badge.svg", k_badge},
    {"Documents/Welcome.txt", k_welcome},
    {"Scripts/fib.vesk", k_fib},
    {"Graphics/spiral.vesk", k_spiral},
    {"Graphics/gfx.vesk", k_gfx},
};

}  // namespace veskfs
