#pragma once

namespace desktop {

// What the system is made of, registered in one fixed order: the builtin families whose
// bodies live above the runtime, the game modes, the self-tests. Every host program's
// main calls it first. True when this call registered; a second call registers nothing
// and answers false.
bool system_register();

// The image's start-up list: system_register(), then what only the image has (the
// self-tests of the kernel's exception paths and of the drivers). Defined in the
// image's build alone; the image's start (kernel::image_start) calls it once.
bool system_register_image();

}  // namespace desktop
