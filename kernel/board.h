#pragma once
#include <cstdint>

namespace kernel {

// Which Raspberry Pi we run on, from the processor's part number.
enum BoardKind : uint8_t {
    kBoardPi3 = 0,
    kBoardPi4 = 1,
    kBoardPi5 = 2,
    kBoardUnknown = 3,  // handled with the Pi 3's addresses
};

extern uint8_t board_kind;
extern bool board_is_pi5;  // selects the Pi 5 mailbox and UART
extern uint64_t peri_base;    // SoC peripheral window; the Pi 3's until detection runs

// The kind for a MIDR_EL1 value (part number in bits 4 to 15).
BoardKind board_kind_from_midr(uint64_t midr);
uint64_t board_peri_base(BoardKind kind);
// Sets board_kind, board_is_pi5 and peri_base from the running processor.
void board_detect();
// The splash's name for a board kind.
const char* board_name(uint8_t kind);

}  // namespace kernel
