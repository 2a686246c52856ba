// The board's random source: the SoC generator through MMIO.
#include "board/random.h"
#include "board/timer.h"
#include "drivers/mmio.h"
#include "drivers/rng.h"
#include "kernel/board.h"
#include "kernel/kernel_init.h"

using namespace kernel;
using namespace drivers;

namespace board {

namespace {
struct MmioRng final : RngRegs {
    uint32_t read(uint64_t address) override { return mmio_read(address); }
    void write(uint64_t address, uint32_t value) override { mmio_write(address, value); }
    void wait_us(uint32_t us) override {
        uint64_t freq = counter_freq ? counter_freq : 62500000;
        uint64_t start = board_counter();
        while (board_counter() - start < freq * us / 1000000) asm volatile("yield");
    }
};
}  // namespace

bool board_random32(uint32_t& word) {
    MmioRng regs;
    return hw_random32(regs, board_kind, peri_base, word);
}

}  // namespace board
