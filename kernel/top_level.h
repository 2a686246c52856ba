#pragma once

namespace kernel {

// The program the image runs once it is up. Its owner, above the kernel, registers it
// at start-up; the kernel entry calls it.
using TopLevel = void (*)();
void kernel_set_top_level(TopLevel program);
// The registered program; nullptr while none is.
TopLevel kernel_top_level();
// Runs the registered program; returns at once when none is registered.
void top_level();

}  // namespace kernel
