#include <cstdint>

#include "kernel/board.h"
#include "kernel/boot_args.h"
#include "kernel/image_start.h"
#include "kernel/kernel_init.h"

namespace kernel {

extern "C" char __bss_start[], __bss_end[];
extern "C" void run_init_array();

// Entered from boot_entry on core 0 with a stack and the FPU on, and the device
// tree's address from the firmware. The boot sequence: clear .bss, run the static
// constructors (they only build objects), bring the kernel up, then start the image:
// the start-up list and the top level.
extern "C" [[noreturn]] void kernel_entry(uint64_t device_tree) {
    boot_args_capture(device_tree);
    board_tree_capture(device_tree);
    for (char* p = __bss_start; p < __bss_end; p++) *reinterpret_cast<volatile char*>(p) = 0;
    run_init_array();
    kernel_init();
    image_start();
    for (;;) asm volatile("wfi");
}

}  // namespace kernel
