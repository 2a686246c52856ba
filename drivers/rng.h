#pragma once
#include <cstdint>

namespace drivers {

// The SoC's random-number generator: the Pi 3's RNG or the RNG200 of the Pi 4 and 5.
// Register access and waiting come from the board (MMIO on the image, a fake in tests).
struct RngRegs {
    virtual uint32_t read(uint64_t address) = 0;
    virtual void write(uint64_t address, uint32_t value) = 0;
    virtual void wait_us(uint32_t us) = 0;
};

// One 32-bit word; false when the generator offered none within its polling limit or
// the board has no known generator. The first call starts the generator.
bool hw_random32(RngRegs& regs, uint8_t board, uint64_t peri_base, uint32_t& word);
// Forgets that the generator was started (tests).
void hw_random_forget_start();

}  // namespace drivers
