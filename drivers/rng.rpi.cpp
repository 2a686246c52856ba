// The board's random source: the SoC generator through MMIO.
#include "board/random.h"
#include "board/timer.h"
#include "drivers/mmio.h"
#include "drivers/rng.h"
#include "kernel/board.h"

using namespace kernel;
using namespace drivers;

namespace board {

namespace {
// Connects the polling code in rng.cpp to real registers and the board's timer.
struct MmioRng final : RngRegs {
    uint32_t read(uint64_t address) override { return mmio_read(address); }
    void write(uint64_t address, uint32_t value) override { mmio_write(address, value); }
    void wait_us(uint32_t us) override { board_spin_us(us); }
};
}  // namespace

bool board_random32(uint32_t& word) {
    // A new adapter for each call is enough: it holds no state, and the started flag lives in
    // rng.cpp.
    MmioRng regs;
    return hw_random32(regs, board_kind, peri_base, word);
}

}  // namespace board
