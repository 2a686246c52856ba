// Prints the media transcript that the image prints for "selftest media".
#include "desktop/system_register.h"
#include "kernel/kernel_init.h"
#include "runtime/files_media_report.h"

using namespace kernel;
using namespace runtime;

int main() {
    desktop::system_register();
    kernel_ensure_init();
    media_report();
    return 0;
}
