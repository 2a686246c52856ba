#include <cstdint>

#include "kernel/board.h"
#include "kernel/boot_args.h"
#include "kernel/kernel_init.h"
#include "kernel/top_level.h"

namespace kernel {

extern "C" char __bss_start[], __bss_end[];
extern "C" void run_init_array();

// Entered from boot_entry on core 0 with a stack and the FPU on, and the device
// tree's address from the firmware. The boot sequence: clear .bss, run the static
// constructors (among them the image's one call of the start-up list, which registers
// what the layers above bring and the top level), bring the kernel up, then run the
// top level.
extern "C" [[noreturn]] void kernel_entry(uint64_t device_tree) {
    boot_args_capture(device_tree);
    board_tree_capture(device_tree);
    for (char* p = __bss_start; p < __bss_end; p++) *reinterpret_cast<volatile char*>(p) = 0;
    run_init_array();
    kernel_init();
    top_level();
    for (;;) asm volatile("wfi");
}

}  // namespace kernel
