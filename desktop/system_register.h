#pragma once

namespace desktop {

// What the system is made of, registered in one fixed order: the builtin families whose
// bodies live above the runtime, the game modes, the editor's program for the image,
// the self-tests. Every host program's main calls it first. True when this call
// registered; a second call registers nothing and answers false.
bool system_register();

// The image's start-up list: system_register(), then what only the image has (the
// self-tests of the kernel's exception paths and of the drivers). Defined in the
// image's build alone; its one call is the image's start-up.
bool system_register_image();

}  // namespace desktop
