// The image has no main: its kernel entry runs the static constructors before the
// kernel comes up, and this one is the image's call of the start-up list. The image
// links every object, so it cannot be left out.
#include "desktop/system_register.h"

namespace desktop {

namespace {
[[maybe_unused]] const bool started = system_register_image();
}  // namespace

}  // namespace desktop
