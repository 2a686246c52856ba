#pragma once
#include <cstdint>

namespace kernel {

// Which board we run on: a Raspberry Pi from the processor's part number, or the USB
// test board from the device tree's root "compatible".
enum BoardKind : uint8_t {
    kBoardPi3 = 0,
    kBoardPi4 = 1,
    kBoardPi5 = 2,
    kBoardUnknown = 3,  // handled with the Pi 3's addresses
    // QEMU's xlnx-versal-virt, where the USB drivers meet a real xHCI (a DWC3 core):
    // PL011 polled as on the Pi 5, no interrupt controller, RAM from 0, devices above
    // 0xF0000000, a framebuffer in RAM.
    kBoardVersalVirt = 4,
};

extern uint8_t board_kind;
extern bool board_is_pi5;  // selects the Pi 5 mailbox and UART
extern uint64_t peri_base;    // SoC peripheral window; the Pi 3's until detection runs

// The test board's devices and its framebuffer (32 bits a pixel, at the top of RAM).
constexpr uint64_t kVersalUart = 0xFF000000;
constexpr uint64_t kVersalXhci = 0xFE200000;
constexpr uint32_t kVersalFbWidth = 1280, kVersalFbHeight = 720;
// Where the test board's RAM (from 0) ends: the device tree's memory range, else QEMU's
// default 128 MiB.
uint64_t versal_ram_end();
// The framebuffer's address for RAM ending at ram_end: 2 MiB aligned, so that it has
// blocks of its own in the translation tables.
uint64_t versal_framebuffer_address(uint64_t ram_end);

// Keeps what board_detect needs from the device tree at `address` (0: none): whether
// its root is compatible with "xlnx-versal-virt", and its first memory range. Called
// before .bss is cleared, like boot_args_capture.
void board_tree_capture(uint64_t address);
// The memory range the device tree gave; false when it gave none.
bool board_tree_memory(uint64_t& base, uint64_t& size);

// The kind for a MIDR_EL1 value (part number in bits 4 to 15).
BoardKind board_kind_from_midr(uint64_t midr);
uint64_t board_peri_base(BoardKind kind);
// Sets board_kind, board_is_pi5 and peri_base: the test board when the device tree
// named it, else from the running processor. Runs before any device is touched.
void board_detect();
// Whether the board runs the tick and the serial receive interrupt (Pi 3 and 4); the
// others poll.
bool board_has_interrupts();
// The splash's name for a board kind.
const char* board_name(uint8_t kind);

}  // namespace kernel
