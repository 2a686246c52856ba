#pragma once

namespace kernel {

// The start-up picture: the splash with the framebuffer console below it. kernel_init
// draws it at once, unless start_picture_later() came first; then the console keeps
// only its text grid and the picture is drawn the first time anything draws on or reads
// the screen (the same pixels, later). A host program run that never shows a window
// then never fills the framebuffer.

extern bool start_picture_pending;

// Before kernel_init: draw the start-up picture on first use of the screen.
void start_picture_later();
// At kernel_init: the splash and a clear console, now or pending.
void start_picture_start();
// Draws the pending picture; call before drawing on or reading framebuffer pixels.
void start_picture_draw_pending();
inline void start_picture_ensure() {
    if (start_picture_pending) start_picture_draw_pending();
}
// The caller is about to overwrite every pixel: a pending picture is never drawn.
inline void start_picture_covered() { start_picture_pending = false; }

}  // namespace kernel
