// The image's main: the start-up list in its one fixed order, then the editor's top
// level, which on the image does not return. On the host each program's main calls
// the start-up list the same way.
#include "kernel/image_start.h"

#include "desktop/system_register.h"
#include "editor/top_level.h"

void kernel::image_start() {
    desktop::system_register_image();
    editor::top_level();
}
