// widget_sheet FILE.png: draws the toolkit's review sheet (every icon, every widget
// state) as the image does for "selftest widgets" and writes the screen as a PNG.
#include <cstdio>

#include "desktop/system_register.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/widget_sheet.h"

using namespace board;
using namespace kernel;

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc != 2) {
        fprintf(stderr, "usage: widget_sheet FILE.png\n");
        return 2;
    }
    host_console_echo(false);
    kernel_ensure_init();
    if (!rt::widget_sheet_show()) {
        fprintf(stderr, "widget_sheet: no window or no font\n");
        return 1;
    }
    if (!host_framebuffer_png(argv[1])) {
        fprintf(stderr, "widget_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
