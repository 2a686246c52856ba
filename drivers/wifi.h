#pragma once
#include <cstdint>

#include "drivers/phys_regs.h"

namespace drivers {

// The Pi 5's CYW43455 Wi-Fi radio on the BCM2712's SDIO2: powers it, walks it through
// SDIO identification, enables function 1 and reads the chip id over the backplane.
// Detection only. Registers come through an accessor by physical address (MMIO on the
// image, an SDIO card fake in host tests).
struct WifiRegs : PhysRegs {
    // The firmware's board revision; false when the mailbox call fails.
    virtual bool board_revision(uint32_t& revision) = 0;
};

constexpr uint64_t kPinControl = 0x107d504100ull;
constexpr uint64_t kGpioData = 0x107d508504ull;
constexpr uint64_t kGpioDirection = 0x107d508508ull;
constexpr uint64_t kSdio2 = 0x1001100000ull;

struct SdioAnswer {
    bool ok;
    uint32_t response;
};

void wifi_probe(WifiRegs& regs);
// The board's probe (MMIO on the image; the host refuses as a board without the radio).
void wifi_probe();
SdioAnswer sdio_cmd(WifiRegs& regs, uint32_t index, uint32_t argument, uint32_t flags);
SdioAnswer sdio_cmd52(WifiRegs& regs, bool write, uint32_t function, uint32_t address, uint8_t data);
SdioAnswer sdio_cmd53(WifiRegs& regs);

}  // namespace drivers
