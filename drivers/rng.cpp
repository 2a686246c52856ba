/*
 * Fetches random words from the SoC's generator by polling. hw_random32 picks the routine and
 * register base for the board; the routine starts the generator on first use, then waits for a
 * word to be ready.
 */
#include "drivers/rng.h"

#include "kernel/board.h"

using namespace kernel;

namespace drivers {

namespace {

// Shared by both generator types, so switching boards within one run needs hw_random_forget_start
// in between.
bool started = false;

constexpr uint64_t kRng200Pi4 = 0xFE104000;
constexpr uint64_t kRng200Pi5 = 0x107D208000;

bool pi3_word(RngRegs& r, uint64_t base, uint32_t& word) {
    const uint64_t ctrl = base, status = base + 0x4, data = base + 0x8;
    if (!started) {
        r.write(status, 0x40000);  // warm-up count
        r.write(ctrl, 1);
        started = true;
    }
    for (int i = 0; i < 4000; i++) {
        // The top byte of the status counts the words ready. The loop gives up after 4000 waits of
        // 10 us, about 40 ms.
        if (r.read(status) >> 24) {
            word = r.read(data);
            return true;
        }
        r.wait_us(10);
    }
    return false;
}

bool rng200_word(RngRegs& r, uint64_t base, uint32_t& word) {
    const uint64_t ctrl = base, soft_reset = base + 0x4, rbg_reset = base + 0x8;
    const uint64_t fifo_data = base + 0x20, fifo_count = base + 0x24;
    if (!started) {
        // The generator is switched off while both resets are pulsed, then enabled.
        r.write(ctrl, 0);
        r.write(soft_reset, 1);
        r.write(soft_reset, 0);
        r.write(rbg_reset, 1);
        r.write(rbg_reset, 0);
        r.write(ctrl, 1);
        started = true;
        r.wait_us(200);
    }
    for (int i = 0; i < 2000; i++) {
        if (r.read(fifo_count) & 0xFF) {
            word = r.read(fifo_data);
            return true;
        }
        r.wait_us(10);
    }
    return false;
}

}  // namespace

bool hw_random32(RngRegs& regs, uint8_t board, uint64_t peri_base, uint32_t& word) {
    switch (board) {
        case kBoardPi3: return pi3_word(regs, peri_base + 0x104000, word);
        case kBoardPi4: return rng200_word(regs, kRng200Pi4, word);
        case kBoardPi5: return rng200_word(regs, kRng200Pi5, word);
        default: return false;
    }
}

void hw_random_forget_start() { started = false; }

}  // namespace drivers
