#pragma once
#include <cstddef>
#include <cstdint>

namespace drivers {

// The Cadence GEM Ethernet MAC of the RP1 and its MDIO PHY, polled, no interrupts.
// Registers come through an accessor (MMIO on the image, a fake in host tests); rings
// and buffers live in device memory reached by physical address (kernel/phys.h).
struct GemRegs {
    virtual uint32_t read(uint32_t offset) = 0;
    virtual void write(uint32_t offset, uint32_t value) = 0;
    // The low word of the board serial number from the firmware; false when it fails.
    virtual bool board_serial(uint32_t& low) = 0;
};

// The running MAC (one).
struct EthDevice {
    bool running;
    uint64_t rx_ring, tx_ring;        // descriptor rings (bus addresses)
    uint64_t rx_buffers, tx_buffers;  // 32 and 8 buffers of 1536 bytes
    uint64_t dummy;                   // descriptors of the unused priority queues
    uint32_t rx_head, tx_head;
    uint32_t phy;                     // MDIO address of the PHY
    uint32_t link_speed;              // 1000, 100 or 10; 0 without link at start
    uint8_t mac[6];
};
extern EthDevice eth_device;

constexpr uint32_t kGemRxCount = 32;
constexpr uint32_t kGemTxCount = 8;
constexpr uint32_t kGemBufferSize = 1536;

// Brings the MAC up; true on FAILURE. `rp1_found` says whether the RP1 window exists.
bool gem_init(GemRegs& regs, bool rp1_found);
// Clause-22 management access; a read answers (ok, value).
struct MdioRead {
    bool ok;
    uint16_t value;
};
MdioRead mdio_read(GemRegs& regs, uint32_t phy, uint32_t reg);
void mdio_write(GemRegs& regs, uint32_t phy, uint32_t reg, uint16_t value);
// One frame out (not waited for); false when not running or the descriptor stays busy.
bool gem_send_frame(GemRegs& regs, const uint8_t* frame, size_t length);
// The frame at the receive head into buffer (1536 bytes): its length, or -1.
int gem_rx_next(GemRegs& regs, uint8_t* buffer);
// Link bit of the second of two status reads.
bool gem_link_up(GemRegs& regs);
// The register dump of the console's `net`.
void gem_dump(GemRegs& regs);
// "label" + "0x" + eight hex digits + "\n".
void eth_print_hex32(const char* label, uint32_t value);
// Back to not running, heads 0 (tests).
void gem_forget();

}  // namespace drivers
