#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kernel {

// The boot command line: the "bootargs" of the device tree's /chosen node, which the
// firmware (cmdline.txt) or QEMU (-dtb, -append) hands over in x0. Words are
// separated by spaces.

// The bootargs text of a flattened device tree of at most `size` bytes; empty when the
// blob is not a device tree or has no bootargs.
std::string_view fdt_bootargs(const uint8_t* blob, size_t size);

// Keeps the bootargs of the device tree at `address` (0: none). Called on the image
// before .bss is cleared (the tree may lie where .bss and the boot stack go), so it
// touches nothing there.
void boot_args_capture(uint64_t address);
// Sets the command line directly (the host, tests).
void boot_args_set(std::string_view text);
// The kept command line.
std::string_view boot_args();
// Whether `word` is one of the command line's words.
bool boot_arg(std::string_view word);

}  // namespace kernel
