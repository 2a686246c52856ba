// The SD hosts of the three boards behind the board seam: the Pi 3 Arasan SDHCI
// (also what QEMU's raspi3b emulates), the Pi 4 EMMC2 and the Pi 5 SDIO1.
#include "board/sdcard.h"
#include "board/timer.h"
#include "drivers/mmio.h"
#include "drivers/sdhci.h"
#include "kernel/board.h"
#include "kernel/console.h"

using namespace kernel;
using namespace drivers;

namespace board {

namespace {

constexpr SdController kControllers[3] = {
    {"Pi 3 Arasan", 0x3F300000, 100000000, false},
    {"Pi 4 emmc2", 0xFE340000, 100000000, false},
    {"Pi 5 sdio1", 0x1000FFF000, 200000000, true},
};

struct MmioRegs final : SdhciRegs {
    uint64_t base = 0;
    uint32_t read(uint32_t offset) override { return mmio_read(base + offset); }
    void write(uint32_t offset, uint32_t value) override { mmio_write(base + offset, value); }
    void wait_us(uint32_t us) override { board_spin_us(us); }
};

MmioRegs regs;

}  // namespace

bool sd_init() {
    if (sd_addressing != 2) return true;
    uint8_t kind = board_kind;
    if (kind > kBoardPi5) {
        console_write("sd: unknown board, no controller address\n");
        return false;
    }
    regs.base = kControllers[kind].base;
    return sdhci_init(regs, kControllers[kind]);
}

bool sd_rw_block(uint32_t sector, uint8_t buffer[512], bool write) {
    if (sd_addressing == 2) return false;
    return sdhci_rw_block(regs, sector, buffer, write);
}

bool sd_read_blocks(uint32_t sector, uint32_t count, uint8_t* buffer) {
    if (sd_addressing == 2) return false;
    return sdhci_read_blocks(regs, sector, count, buffer);
}

}  // namespace board
