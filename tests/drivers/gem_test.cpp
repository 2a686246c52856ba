// The GEM driver against a register-level fake of the MAC, its rings and the PHY.
#include "drivers/gem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "kernel/dma_window.h"
#include "kernel/kernel_init.h"
#include "kernel/phys.h"

using namespace board;
using namespace kernel;
using namespace drivers;

namespace {

// Registers are plain storage that reads 0 until written, except for the idle status at 0x008 and
// the MDIO port at 0x034, which acts on the PHYs below. Reading through the map creates an entry,
// so a register absent from it was neither read nor written.
struct FakeGem final : GemRegs {
    std::map<uint32_t, uint32_t> regs;
    std::vector<std::pair<uint32_t, uint32_t>> writes;  // every register write in order
    std::map<uint32_t, std::map<uint32_t, uint16_t>> phys;  // MDIO address -> registers
    std::vector<std::pair<uint32_t, uint32_t>> phy_writes;  // (register, value) of the PHY
    bool serial_ok = true;
    uint32_t serial = 0x00ABCDEF;
    // Answer of the last MDIO read, fetched by the driver from 0x034 in a second step. MDIO writes
    // leave it as it was.
    uint32_t maint = 0;

    uint32_t read(uint32_t offset) override {
        if (offset == 0x008) return 4;  // management port idle
        if (offset == 0x034) return maint;
        return regs[offset];
    }
    void write(uint32_t offset, uint32_t value) override {
        writes.push_back({offset, value});
        regs[offset] = value;
        if (offset != 0x034) return;
        // The command word holds the operation in bits 28-29, the PHY address in bits 23-27, the
        // register in bits 18-22 and the data in the low 16. Reading register 2 of PHY 1 is
        // 0x20880000.
        uint32_t phy = (value >> 23) & 31, reg = (value >> 18) & 31;
        bool is_read = ((value >> 28) & 3) == 2;
        auto p = phys.find(phy);
        if (is_read) {
            // An absent PHY answers 0xFFFF, like a bus that nobody drives, while an unset register
            // of a present one reads 0. The upper half of the command is kept.
            maint = (value & 0xFFFF0000u) | (p == phys.end() ? 0xFFFF : p->second[reg]);
        } else if (p != phys.end()) {
            p->second[reg] = static_cast<uint16_t>(value);
            phy_writes.push_back({reg, value & 0xFFFF});
        }
    }
    bool board_serial(uint32_t& low) override {
        low = serial;
        return serial_ok;
    }
    // A PHY at `address` with identifier 1 `id1` whose link comes up with these abilities.
    void add_phy(uint32_t address, uint16_t id1, bool link, uint16_t partner = 0x01E1, uint16_t stat1000 = 0) {
        // Standard PHY registers: 2 and 3 identify it, bit 2 of register 1 reports the link, 5
        // holds the partner's 10/100 abilities and 10 its gigabit ones. Register 3 is fixed, so an
        // id1 of 0x600D prints as 0x600d5c40.
        phys[address] = {{2, id1}, {3, 0x5C40}, {1, static_cast<uint16_t>(link ? 4 : 0)}, {5, partner}, {10, stat1000}};
    }
};

// Runs the driver on a simulated clock, so its timeouts pass without real waiting. The device
// state and the DMA window are global; they are reset or put back around each test.
class GemTest : public testing::Test {
protected:
    FakeGem gem;
    DmaWindow saved{};
    uint64_t counter = 0;

    void SetUp() override {
        kernel_ensure_init();
        host_console_echo(false);
        saved = dma_window;
        gem_forget();
        counter = boot_count + counter_freq;
        host_clock_set(counter);
        // Time moves only when the driver yields, 100 us each time. A wait loop that did not yield
        // would never end here.
        host_set_yield_hook([this] {
            counter += counter_freq / 10000;  // 100 us
            host_clock_set(counter);
        });
        // A nonzero module id lets the probe succeed; a test that wants no GEM sets it to 0.
        gem.regs[0x0FC] = 0x00070109;
        host_console_take();
    }
    void TearDown() override {
        dma_window = saved;
        gem_forget();
        // The hook captures this fixture, so it must be removed before the fixture is destroyed.
        host_set_yield_hook({});
        host_clock_release();
        host_console_take();
        host_console_echo(true);
    }
    // A descriptor is two 32-bit words, 8 bytes, hence the step. The ring address is physical and
    // is set by gem_init, so call this only after a start.
    uint32_t* tx_desc(int i) { return reinterpret_cast<uint32_t*>(phys_ptr(eth_device.tx_ring + 8 * i)); }
    uint32_t* rx_desc(int i) { return reinterpret_cast<uint32_t*>(phys_ptr(eth_device.rx_ring + 8 * i)); }
    uint64_t now_us() { return (counter - boot_count) * 1000000 / counter_freq; }
};

TEST_F(GemTest, GigabitStartPrintsItsLinesAndFillsTheRings) {
    // The lowest byte comes first: 0x33221100 gives 00:11:22:33 and 0x5544 gives 44:55.
    gem.regs[0x088] = 0x33221100 | 0x00;  // 00:11:22:33:44:55
    gem.regs[0x08C] = 0x5544;
    gem.regs[0x294] = 0x6;  // priority queues 1 and 2
    // Bit 11 of register 10 says that the partner can do gigabit full duplex.
    gem.add_phy(1, 0x600D, true, 0x01E1, 1u << 11);
    // gem_init returns true on failure, so success is tested with ASSERT_FALSE.
    ASSERT_FALSE(gem_init(gem, true));
    EXPECT_EQ(host_console_take(),
              "Ethernet (RP1 GEM):\n"
              "  module id=0x00070109\n"
              "  MAC 00:11:22:33:44:55\n"
              "  PHY at address 01, id=0x600d5c40\n"
              "  link up: 1000 Mb/s full duplex\n"
              "  MAC running\n");
    EXPECT_TRUE(eth_device.running);
    EXPECT_EQ(eth_device.link_speed, 1000u);
    EXPECT_EQ(gem.regs[0x004], 0x00162402u);
    EXPECT_EQ(gem.regs[0x010], 0x00180710u);
    EXPECT_EQ(gem.regs[0x000], 0x1Cu);
    EXPECT_EQ(gem.regs[0x018], static_cast<uint32_t>(eth_device.rx_ring));
    // The extra queues get descriptors in the dummy area, apart from the real rings. Queue 2
    // receives at 0x484, and the transmit base of queue 3, 0x448, must stay untouched because only
    // queues 1 and 2 are reported.
    EXPECT_EQ(gem.regs[0x440], static_cast<uint32_t>(eth_device.dummy));
    EXPECT_EQ(gem.regs[0x484], static_cast<uint32_t>(eth_device.dummy + 64));
    EXPECT_EQ(gem.regs.count(0x448), 0u);
    EXPECT_EQ(rx_desc(0)[0], static_cast<uint32_t>(eth_device.rx_buffers));
    // Bit 1 marks the last of the 32 receive descriptors, where the MAC wraps to the first. In the
    // transmit ring bit 30 does this, and bit 31 marks a descriptor as free for the driver:
    // 0xC0000000 is both.
    EXPECT_EQ(rx_desc(31)[0], static_cast<uint32_t>(eth_device.rx_buffers + 31 * 1536) | 2);
    EXPECT_EQ(tx_desc(0)[1], 0x80000000u);
    EXPECT_EQ(tx_desc(7)[1], 0xC0000000u);
    // The clock-delay shadows come before the advertisement.
    ASSERT_GE(gem.phy_writes.size(), 7u);
    EXPECT_EQ(gem.phy_writes[0], (std::pair<uint32_t, uint32_t>{0x18, 0x7007}));
    EXPECT_EQ(gem.phy_writes[2], (std::pair<uint32_t, uint32_t>{0x1C, 0x0C00}));
    EXPECT_EQ(gem.phy_writes[4], (std::pair<uint32_t, uint32_t>{4, 0x01E1}));
    // 0x1200 turns autonegotiation on and restarts it, so it has to follow the advertisement in
    // register 4.
    EXPECT_EQ(gem.phy_writes[6], (std::pair<uint32_t, uint32_t>{0, 0x1200}));
}

TEST_F(GemTest, MacAddressSources) {
    struct Case {
        uint32_t bottom, top;
        bool serial_ok;
        const char* line;
    };
    // An address of all zeros, all ones or with the group bit set is not used. The low three bytes
    // of the serial, ab:cd:ef, then end the address; with no serial either, a fixed one is taken
    // whose first byte, 02, marks it as locally administered.
    const Case cases[] = {
        {0, 0, true, "  MAC d8:3a:dd:ab:cd:ef\n"},
        {0xFFFFFFFF, 0xFFFF, true, "  MAC d8:3a:dd:ab:cd:ef\n"},
        {0x00000001, 0, true, "  MAC d8:3a:dd:ab:cd:ef\n"},  // group bit
        {0, 0, false, "  MAC 02:56:65:73:6b:4f\n"},
    };
    for (const Case& c : cases) {
        gem.regs[0x088] = c.bottom;
        gem.regs[0x08C] = c.top;
        gem.serial_ok = c.serial_ok;
        gem_init(gem, true);  // no PHY: fails after the MAC line
        std::string out = host_console_take();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_NE(out.find("  no PHY answered on the MDIO bus\n"), std::string::npos);
    }
}

TEST_F(GemTest, FailuresAndSlowLinks) {
    EXPECT_TRUE(gem_init(gem, false));
    EXPECT_EQ(host_console_take(), "eth: no RP1 (the wired port is a Pi 5 feature)\n");
    // Id 0 means that nothing answers at the address, and the start stops before the MAC line.
    gem.regs[0x0FC] = 0;
    EXPECT_TRUE(gem_init(gem, true));
    EXPECT_EQ(host_console_take(), "Ethernet (RP1 GEM):\n  module id=0x00000000\n  no GEM at the RP1 address\n");

    // A PHY at 0 reading 0xFFFF is skipped; no link within 6 s still starts the MAC.
    gem.regs[0x0FC] = 1;
    gem.phys[0] = {{2, 0xFFFF}};
    gem.add_phy(3, 0x0141, false);
    uint64_t t0 = now_us();
    EXPECT_FALSE(gem_init(gem, true));
    EXPECT_GE(now_us() - t0, 6000000u);
    std::string out = host_console_take();
    EXPECT_NE(out.find("  PHY at address 03, id=0x01415c40\n  no link (no cable, or the partner is still negotiating)\n"),
              std::string::npos)
        << out;
    // Speed 0 records that there is no link, while the configuration is the same value as for
    // gigabit full duplex.
    EXPECT_EQ(eth_device.link_speed, 0u);
    EXPECT_EQ(gem.regs[0x004], 0x00162402u);
    for (auto& [reg, value] : gem.phy_writes) EXPECT_NE(reg, 0x18u);  // no shadow writes for this PHY
}

TEST_F(GemTest, HundredHalfDuplexWarns) {
    // Bit 7 of 0x0081 is 100 Mb/s half duplex, and register 10 is left at 0, which rules out
    // gigabit. The configuration therefore ends in 001 rather than the 402 of gigabit full duplex.
    gem.add_phy(0, 0x0022, true, 0x0081);  // partner: 100 half, 10 full... common 100 half
    ASSERT_FALSE(gem_init(gem, true));
    std::string out = host_console_take();
    EXPECT_NE(out.find("  link up: 100 Mb/s half duplex\n"
                       "  (10/100: the transmit clock is still at the gigabit rate -- sending may not work yet)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(gem.regs[0x004], 0x00162001u);
}

TEST_F(GemTest, TransmitRingStallsAfterEightFrames) {
    gem.add_phy(0, 0x0022, true);
    ASSERT_FALSE(gem_init(gem, true));
    uint8_t frame[60] = {1, 2, 3};
    for (int i = 0; i < 8; i++) {
        ASSERT_TRUE(gem_send_frame(gem, frame, sizeof frame)) << i;
        // The length 60 sits in the low bits and 0x8000 marks the frame's last buffer. Bit 31 is
        // clear, which hands the descriptor to the MAC; the eighth keeps its wrap bit.
        EXPECT_EQ(tx_desc(i)[1], 60u | 0x8000u | (i == 7 ? 0x40000000u : 0)) << i;
    }
    EXPECT_NE(gem.regs[0x000] & (1u << 9), 0u);
    uint64_t t0 = now_us();
    // The fake never sends, so after eight frames the head is back at 0 on a descriptor the MAC
    // still owns. The driver waits at least 20 ms, gives up and leaves the head where it is.
    EXPECT_FALSE(gem_send_frame(gem, frame, sizeof frame));
    EXPECT_GE(now_us() - t0, 20000u);
    EXPECT_EQ(eth_device.tx_head, 0u);
    tx_desc(0)[1] |= 0x80000000u;  // the MAC sent it
    EXPECT_TRUE(gem_send_frame(gem, frame, sizeof frame));
}

TEST_F(GemTest, ReceiveCapsTheLengthAndClearsErrors) {
    gem.add_phy(0, 0x0022, true);
    ASSERT_FALSE(gem_init(gem, true));
    uint8_t buf[1536];
    gem.regs[0x020] = 0x5;
    // With no frame waiting the result is -1, but the receive status is still cleared, by writing
    // the bits that were read back to it.
    EXPECT_EQ(gem_rx_next(gem, buf), -1);
    EXPECT_EQ(gem.writes.back(), (std::pair<uint32_t, uint32_t>{0x020, 0x5}));
    memset(phys_ptr(eth_device.rx_buffers), 0xAB, 1536);
    rx_desc(0)[0] |= 1;
    // A length field of 0x1FFF is 8191, far more than a buffer holds. The copy must stop at 1536,
    // the size of both buffers.
    rx_desc(0)[1] = 0x1FFF;
    EXPECT_EQ(gem_rx_next(gem, buf), 1536);
    EXPECT_EQ(buf[1535], 0xAB);
    // Clearing bit 0 gives the buffer back to the MAC, and only then can it be filled again; the
    // head moves on to the next descriptor.
    EXPECT_EQ(rx_desc(0)[0] & 1, 0u);
    EXPECT_EQ(eth_device.rx_head, 1u);
    host_console_take();
    gem_dump(gem);
    std::string out = host_console_take();
    // Still the value set at start: no frame was sent in this test, so the transmit-start bit 9 is
    // not in it.
    EXPECT_EQ(out.substr(0, out.find('\n')), "eth: NCR=0x0000001c");
    EXPECT_NE(out.find("eth: link up\n"), std::string::npos);
}

}  // namespace
