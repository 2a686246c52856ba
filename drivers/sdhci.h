#pragma once
#include <cstdint>

namespace drivers {

// The SD-mode logic shared by the SDHCI-style hosts of the Pi 3 (Arasan), Pi 4 (EMMC2)
// and Pi 5 (SDIO1): identification, 4-bit bus at 25 MHz, and 512-byte sectors (single,
// or runs of reads) by programmed I/O with bounded polling. Register access and waiting
// come from the board (MMIO on the image, a fake in host tests).

struct SdhciRegs {
    virtual uint32_t read(uint32_t offset) = 0;
    virtual void write(uint32_t offset, uint32_t value) = 0;
    virtual void wait_us(uint32_t us) = 0;
};

struct SdController {
    const char* name;     // as printed
    uint64_t base;        // register base
    uint32_t base_clock;  // Hz
    bool sdio1;           // the Pi 5 host and its vendor registers 0x400 and 0x444
};

struct SdCommandResult {
    bool ok;
    uint32_t response;
};

// Command flags (the low byte of the command half of register 0x0C).
constexpr uint8_t kSdNoResponse = 0x00;
constexpr uint8_t kSdR3 = 0x02;      // 48-bit, no checks (ACMD41)
constexpr uint8_t kSdR2 = 0x09;      // 136-bit with CRC check (CMD2, CMD9)
constexpr uint8_t kSdR1 = 0x1A;      // 48-bit with CRC and index checks
constexpr uint8_t kSdR1b = 0x1B;     // the same with busy
constexpr uint8_t kSdR1Data = 0x3A;  // R1 with a data phase (CMD17, CMD24)

SdCommandResult sd_command(SdhciRegs& regs, uint8_t index, uint32_t argument, uint8_t flags, uint16_t mode,
                           bool verbose);
void sdhci_set_clock(SdhciRegs& regs, uint32_t base_clock);
// Brings the card up on this controller and fills sd_addressing, sd_sectors, sd_host.
bool sdhci_init(SdhciRegs& regs, const SdController& controller);
// One sector; true on success.
bool sdhci_rw_block(SdhciRegs& regs, uint32_t sector, uint8_t buffer[512], bool write);
// 1 to 8 consecutive sectors in one command (CMD18); true on success.
bool sdhci_read_blocks(SdhciRegs& regs, uint32_t sector, uint32_t count, uint8_t* buffer);
// The card's size in sectors from CMD9's responses 1 to 3 (CSD version 1 or 2).
uint32_t csd_sectors(uint32_t r1, uint32_t r2, uint32_t r3);

}  // namespace drivers
