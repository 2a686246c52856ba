/*
 * Works out which board is running and where its devices and memory lie. It goes in two stages:
 * board_tree_capture stores a few facts from the device tree early in start-up, and board_detect
 * later combines them with the processor's part number to set the shared board variables. Until
 * the second stage has run, those variables describe a Pi 3.
 */
#include "kernel/board.h"

#include "base/byte_order.h"
#include "board/cpu.h"
#include "kernel/device_tree.h"

using namespace board;

namespace kernel {

uint8_t board_kind = kBoardPi3;
bool board_is_pi5 = false;
uint64_t peri_base = 0x3F000000;

namespace {
// In .data, not .bss: written before .bss is cleared.
[[gnu::section(".data")]] bool tree_says_versal;
[[gnu::section(".data")]] uint64_t tree_memory_base;
[[gnu::section(".data")]] uint64_t tree_memory_size;
}  // namespace

uint64_t versal_framebuffer_address(uint64_t ram_end) {
    uint64_t bytes = uint64_t{kVersalFbWidth} * kVersalFbHeight * 4;
    // Rounding down keeps the whole picture below ram_end. For 128 MiB, 0x8000000 - 0x384000 =
    // 0x7C7C000, which becomes 0x7C00000. ram_end must be at least the picture's size, or the
    // subtraction wraps.
    return (ram_end - bytes) & ~((2ull << 20) - 1);
}

uint64_t versal_ram_end() {
    uint64_t base = 0, size = 0;
    if (!board_tree_memory(base, size)) return 0x8000000;
    return base + size;
}

void board_tree_capture(uint64_t address) {
    tree_says_versal = false;
    // A size of 0 means no memory range was found; board_tree_memory tests for exactly that.
    tree_memory_base = tree_memory_size = 0;
    FdtBlob tree = fdt_at(address);
    tree_says_versal = fdt_list_has(fdt_property(tree.data, tree.size, "", "compatible"), "xlnx-versal-virt");
    // Two address and two size cells, as QEMU's and the Pi firmware's trees have them;
    // one and one as older trees do.
    FdtValue reg = fdt_property(tree.data, tree.size, "memory", "reg");
    if (reg.found && reg.len >= 16) {
        tree_memory_base = base::get_be64(reg.data);
        tree_memory_size = base::get_be64(reg.data + 8);
    } else if (reg.found && reg.len >= 8) {
        tree_memory_base = base::get_be32(reg.data);
        tree_memory_size = base::get_be32(reg.data + 4);
    }
}

bool board_tree_memory(uint64_t& base, uint64_t& size) {
    base = tree_memory_base;
    size = tree_memory_size;
    return size != 0;
}

BoardKind board_kind_from_midr(uint64_t midr) {
    // The part number is the 12 bits above the lowest 4: 0x410FD083 gives 0xD08, a Pi 4.
    switch ((midr >> 4) & 0xFFF) {
        case 0xD03: return kBoardPi3;  // Cortex-A53
        case 0xD08: return kBoardPi4;  // Cortex-A72
        case 0xD0B: return kBoardPi5;  // Cortex-A76
        default: return kBoardUnknown;
    }
}

uint64_t board_peri_base(BoardKind kind) {
    switch (kind) {
        case kBoardPi4: return 0xFE000000;
        case kBoardPi5: return 0x107C000000;
        case kBoardVersalVirt: return 0xF0000000;
        default: return 0x3F000000;
    }
}

void board_detect() {
    // The tree has to win, as the part number alone never yields kBoardVersalVirt.
    BoardKind kind = tree_says_versal ? kBoardVersalVirt : board_kind_from_midr(board_midr());
    board_kind = kind;
    board_is_pi5 = kind == kBoardPi5;
    peri_base = board_peri_base(kind);
}

// An unrecognized board counts as having interrupts, just as it gets the Pi 3's addresses.
bool board_has_interrupts() { return board_kind != kBoardPi5 && board_kind != kBoardVersalVirt; }

const char* board_name(uint8_t kind) {
    switch (kind) {
        case kBoardPi3: return "Raspberry Pi 3 (BCM2837, Cortex-A53)";
        case kBoardPi4: return "Raspberry Pi 4 (BCM2711, Cortex-A72)";
        case kBoardPi5: return "Raspberry Pi 5 (BCM2712, Cortex-A76)";
        case kBoardVersalVirt: return "QEMU xlnx-versal-virt (USB test board)";
        default: return "Raspberry Pi (unrecognized SoC)";
    }
}

}  // namespace kernel
