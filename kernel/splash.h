#pragma once

namespace kernel {

// The first-boot splash in the top 224 pixels of the screen area: title bar, system
// name, welcome line, tagline, board name and display size. Nothing without a framebuffer.
void boot_splash();

}  // namespace kernel
