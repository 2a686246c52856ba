// vesk-shell [--card IMAGE] LINE...: runs each argument as one line of the console shell,
// as typed at the "veskos$ " prompt, and prints what the shell prints. With --card the
// disk-image file is the SD card (`sd` mounts it, as on the board).
#include <cstdio>
#include <cstring>

#include "desktop/shell.h"
#include "desktop/system_register.h"
#include "host/host_sdcard.h"
#include "host/veskfu_host_settings.h"
#include "kernel/kernel_init.h"

using namespace kernel;
using namespace desktop;

int main(int argc, char** argv) {
    desktop::system_register();
    kernel_ensure_init();
    host::host_veskfu_settings();
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "--card") == 0) {
        if (!board::host_sdcard_attach_file(argv[2])) {
            fprintf(stderr, "vesk-shell: cannot open %s\n", argv[2]);
            return 1;
        }
        first = 3;
    }
    for (int i = first; i < argc; i++) shell_exec(argv[i]);
    return 0;
}
