// vesk-shell LINE...: runs each argument as one line of the console shell, as typed at
// the "veskos$ " prompt, and prints what the shell prints.
#include "desktop/shell.h"
#include "kernel/kernel_init.h"

using namespace kernel;
using namespace desktop;

int main(int argc, char** argv) {
    kernel_ensure_init();
    for (int i = 1; i < argc; i++) shell_exec(argv[i]);
    return 0;
}
