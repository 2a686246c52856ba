// Prints the scene-text transcript that the image prints for "selftest scene".
#include "desktop/system_register.h"
#include "kernel/kernel_init.h"
#include "rt/scene_report.h"

using namespace kernel;

int main() {
    desktop::system_register();
    kernel_ensure_init();
    rt::scene_report();
    return 0;
}
