#pragma once

namespace desktop {

// What the system is made of, registered in one fixed order: the builtin families whose
// bodies live above the runtime, the game modes, the editor's program for the image.
// Every host program's main calls it first, and the image at its start-up. True when
// this call registered; a second call registers nothing and answers false.
bool system_register();

}  // namespace desktop
