#include "kernel/board.h"

#include "board/cpu.h"

using namespace board;

namespace kernel {

uint8_t board_kind = kBoardPi3;
bool board_is_pi5 = false;
uint64_t peri_base = 0x3F000000;

BoardKind board_kind_from_midr(uint64_t midr) {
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
        default: return 0x3F000000;
    }
}

void board_detect() {
    BoardKind kind = board_kind_from_midr(board_midr());
    board_kind = kind;
    board_is_pi5 = kind == kBoardPi5;
    peri_base = board_peri_base(kind);
}

const char* board_name(uint8_t kind) {
    switch (kind) {
        case kBoardPi3: return "Raspberry Pi 3 (BCM2837, Cortex-A53)";
        case kBoardPi4: return "Raspberry Pi 4 (BCM2711, Cortex-A72)";
        case kBoardPi5: return "Raspberry Pi 5 (BCM2712, Cortex-A76)";
        default: return "Raspberry Pi (unrecognized SoC)";
    }
}

}  // namespace kernel
