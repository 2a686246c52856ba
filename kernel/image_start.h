#pragma once

namespace kernel {

// The image's main, which the kernel entry calls once the kernel is up: it runs the
// start-up list, then the program the image runs. The top layer defines it, so the
// kernel calls into the layers above without naming any of them.
void image_start();

}  // namespace kernel
