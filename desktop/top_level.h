#pragma once

namespace desktop {

// What the image does before its program: the built-in files, the kernel, the home
// folders, and the line "veskos ready" that tells a watcher input is read from now on.
void desktop_start();

}  // namespace desktop
