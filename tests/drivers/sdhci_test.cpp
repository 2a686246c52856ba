/*
 * Runs the SD host driver against a fake controller with a card behind it. A write to the command
 * register reaches FakeHost::command, which logs the command, fills the response registers and
 * raises the status bits the driver polls; data then passes through the port at 0x20 to or from a
 * map of sectors. The map is keyed by the address the card was sent, so byte and block addressing
 * give different keys. Two small wrappers sit between driver and fake to hold back or spoil the
 * data phase. A card must be brought up with sdhci_init before blocks are moved.
 */
#include "drivers/sdhci.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/sdcard.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace board;
using namespace drivers;

namespace {

// A register-level stand-in for an SDHCI host with a card behind it: commands complete
// at once, data moves through the data port, waiting costs nothing.
struct FakeHost final : SdhciRegs {
    std::map<uint32_t, uint32_t> reg;
    bool answers_cmd8 = true;
    bool card_answers = true;
    bool high_capacity = true;
    uint32_t csd[3] = {0x003B3700, 0, 0x00400000};  // responses 1 to 3: CSD version 2
    std::vector<std::pair<int, uint32_t>> commands;  // index, argument
    std::map<uint32_t, std::vector<uint8_t>> card;   // by card address
    std::vector<uint8_t> port;
    size_t port_at = 0;
    uint32_t port_address = 0;
    bool writing = false;
    uint64_t waited_us = 0;

    uint32_t read(uint32_t off) override {
        if (off == 0x24) return 0x00110000;  // card inserted, DAT0 high
        if (off == 0xFC) return 0x99020000;
        if (off == 0x20) {
            uint32_t v = 0;
            for (int b = 0; b < 4; b++) v |= uint32_t{port[port_at++]} << (8 * b);
            // Bit 1 says the whole transfer is over and bit 5 that another block can be read, so
            // the last block raises the first and the others the second.
            if (port_at == port.size()) reg[0x30] |= 2;
            else if (port_at % 512 == 0) reg[0x30] |= 0x20;  // the next block of a run
            return v;
        }
        return reg[off];
    }
    void write(uint32_t off, uint32_t v) override {
        if (off == 0x30) {
            // A status bit is cleared by writing a one to it. Bits the driver does not acknowledge
            // stay set and are seen by its next poll.
            reg[0x30] &= ~v;
            return;
        }
        if (off == 0x2C) {
            v &= ~(7u << 24);  // resets finish at once
            if (v & 1) v |= 2;  // internal clock stable
        }
        if (off == 0x20) {
            for (int b = 0; b < 4; b++) port[port_at++] = static_cast<uint8_t>(v >> (8 * b));
            // The sector reaches the card once all 512 bytes are in, so a write cut short leaves
            // the old contents.
            if (port_at == 512) {
                card[port_address] = port;
                reg[0x30] |= 2;
            }
            return;
        }
        reg[off] = v;
        // Writing this register sends the command, with its index in the top byte. The argument
        // and the block count must already be in place.
        if (off == 0x0C) command(static_cast<int>(v >> 24), reg[0x08]);
    }
    void wait_us(uint32_t us) override { waited_us += us; }

    void command(int index, uint32_t arg) {
        commands.push_back({index, arg});
        bool answers = card_answers && (index != 8 || answers_cmd8);
        if (!answers) {
            // Bit 15 is the error summary and bit 16 the command timeout, which is how an absent
            // card looks to the driver.
            reg[0x30] |= 0x8000 | 0x10000;
            return;
        }
        uint32_t r0 = 0x900;
        // The card echoes the low 12 bits of the argument, which the driver prints as 0x1aa.
        if (index == 8) r0 = arg & 0xFFF;
        // Bit 31 says the card has finished powering up and bit 30 that it is addressed in blocks.
        if (index == 41) r0 = 0x80FF8000u | (high_capacity ? 1u << 30 : 0);
        if (index == 3) r0 = 0x45670000;
        if (index == 9) reg[0x14] = csd[0], reg[0x18] = csd[1], reg[0x1C] = csd[2];
        reg[0x10] = r0;
        reg[0x30] |= 1;
        // Selecting the card also raises transfer complete, the sign that its busy period has
        // ended.
        if (index == 7) reg[0x30] |= 2;
        if (index == 17 || index == 24) {
            writing = index == 24;
            port_address = arg;
            port_at = 0;
            // A sector that was not written before reads as zeros.
            port = card.count(arg) ? card[arg] : std::vector<uint8_t>(512, 0);
            reg[0x30] |= writing ? 0x10 : 0x20;
        }
        if (index == 18) {
            uint32_t blocks = reg[0x04] >> 16;
            port.clear();
            port_at = 0;
            for (uint32_t b = 0; b < blocks; b++) {
                // Consecutive sectors are 1 apart on a high-capacity card and 512 apart on one
                // addressed in bytes.
                uint32_t at = arg + (high_capacity ? b : 512 * b);
                std::vector<uint8_t> sector = card.count(at) ? card[at] : std::vector<uint8_t>(512, 0);
                port.insert(port.end(), sector.begin(), sector.end());
            }
            reg[0x30] |= 0x20;
        }
    }
    // Gives the argument of the first such command, or 0xDEAD if there was none. issued() relies
    // on no command carrying that argument.
    uint32_t argument_of(int index) const {
        for (auto& [i, a] : commands)
            if (i == index) return a;
        return 0xDEAD;
    }
    bool issued(int index) const { return argument_of(index) != 0xDEAD; }
};

const SdController kPi3 = {"Pi 3 Arasan", 0x3F300000, 100000000, false};
const SdController kPi5 = {"Pi 5 sdio1", 0x1000FFF000, 200000000, true};

class SdhciTest : public testing::Test {
protected:
    void SetUp() override {
        host_console_echo(false);
        // The card's size and addressing mode are globals, so a card brought up by an earlier test
        // would still seem to be there.
        host_sdcard_power_cycle();
        host_console_take();
    }
    void TearDown() override { host_sdcard_power_cycle(); }
};

TEST_F(SdhciTest, HighCapacityCardComesUp) {
    FakeHost host;
    ASSERT_TRUE(sdhci_init(host, kPi3));
    EXPECT_EQ(host_console_take(),
              "SD card (Pi 3 Arasan):\n"
              "  SDHCI version=0x9902\n"
              "  capabilities=0x00000000\n"
              "  present state=0x00110000\n"
              "  CMD8 response=0x000001aa\n"
              "  OCR=0xc0ff8000\n"
              "  RCA=0x4567\n"
              "  SDHC/SDXC (block addressing), 7580 MiB\n");
    // Bit 30 offers high-capacity support and is set because the card answered CMD8. The next test
    // has no such answer and expects the bit clear.
    EXPECT_EQ(host.argument_of(41), 0x40FF8000u);
    // The card's address goes in the upper half of the argument, just as CMD3 returned it.
    EXPECT_EQ(host.argument_of(7), 0x45670000u);
    EXPECT_FALSE(host.issued(16));
    EXPECT_EQ(host.reg[0x28] & 2, 2u);                 // 4-bit bus
    EXPECT_EQ((host.reg[0x2C] >> 8) & 0xFF, 2u);       // 100 MHz / (2 * 2) = 25 MHz
    EXPECT_EQ(host.reg[0x38], 0u);                     // no interrupt is signalled
    EXPECT_EQ(sd_addressing, 1);
    // The size field counts units of 1,024 sectors, less one: 15,160 * 1,024 sectors is the 7,580
    // MiB printed above.
    EXPECT_EQ(sd_sectors, (0x3B37u + 1) * 1024);
    EXPECT_EQ(sd_host, 0x3F300000u);
}

TEST_F(SdhciTest, StandardCapacityCardWithoutCmd8) {
    FakeHost host;
    host.answers_cmd8 = false;
    host.high_capacity = false;
    // CSD version 1: C_SIZE 511, C_SIZE_MULT 7, READ_BL_LEN 9: 128 MiB.
    host.csd[0] = 0x1FFu << 22 | 7u << 7;
    host.csd[1] = 9u << 8;
    // The top bits of this word tell the CSD version; zero selects version 1.
    host.csd[2] = 0;
    ASSERT_TRUE(sdhci_init(host, kPi3));
    std::string out = host_console_take();
    EXPECT_NE(out.find("  no CMD8 answer: SD 1.x card, or no card\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  SDSC (byte addressing), 128 MiB\n"), std::string::npos) << out;
    EXPECT_EQ(host.argument_of(41), 0x00FF8000u);
    EXPECT_EQ(host.argument_of(16), 512u);
    EXPECT_EQ(sd_addressing, 0);
    // (511 + 1) * 2^(7 + 2) blocks of 2^9 bytes are 134,217,728 bytes, or 262,144 sectors.
    EXPECT_EQ(sd_sectors, 262144u);

    // Sector 3 is byte address 1,536; bytes keep card order both ways.
    uint8_t out_block[512], in_block[512];
    for (int i = 0; i < 512; i++) out_block[i] = static_cast<uint8_t>(i * 7);
    EXPECT_TRUE(sdhci_rw_block(host, 3, out_block, true));
    EXPECT_EQ(host.commands.back(), std::make_pair(24, 1536u));
    // The second byte of the buffer must be the second byte on the card. A port word packed the
    // other way round would put 14 here.
    EXPECT_EQ(host.card[1536][1], 7);
    EXPECT_TRUE(sdhci_rw_block(host, 3, in_block, false));
    EXPECT_EQ(host.commands.back(), std::make_pair(17, 1536u));
    EXPECT_EQ(std::vector<uint8_t>(in_block, in_block + 512), std::vector<uint8_t>(out_block, out_block + 512));
}

TEST_F(SdhciTest, FailuresAreReportedAndBounded) {
    FakeHost host;
    host.card_answers = false;
    EXPECT_FALSE(sdhci_init(host, kPi5));
    std::string out = host_console_take();
    // A missing CMD8 answer alone does not end the start, as older cards give none. The first
    // CMD55 without an answer does.
    EXPECT_NE(out.find("  sd: CMD55 error, int status=0x00018000\n  CMD55 failed: no card answering\n"), std::string::npos)
        << out;
    EXPECT_EQ(host.reg[0x444] & 3, 2u);  // the Pi 5 host's vendor setting
    EXPECT_EQ(sd_addressing, 2);

    // A data phase that never ends times out after one second of polling.
    FakeHost stuck;
    ASSERT_TRUE(sdhci_init(stuck, kPi3));
    host_console_take();
    stuck.card_answers = true;
    uint8_t block[512] = {};
    // Forgets the waits of the start, so that the limits below measure the one read.
    stuck.waited_us = 0;
    stuck.port.assign(512, 0);
    struct NoData final : SdhciRegs {
        FakeHost& h;
        explicit NoData(FakeHost& f) : h(f) {}
        // Hides transfer complete (0x02) and read ready (0x20) but lets command complete through.
        // The command succeeds and the driver is left waiting for data.
        uint32_t read(uint32_t off) override { return off == 0x30 ? h.read(off) & ~0x22u : h.read(off); }
        void write(uint32_t off, uint32_t v) override { h.write(off, v); }
        void wait_us(uint32_t us) override { h.wait_us(us); }
    } no_data(stuck);
    EXPECT_FALSE(sdhci_rw_block(no_data, 0, block, false));
    EXPECT_EQ(host_console_take(), "  sd: data transfer timeout\n");
    EXPECT_GE(stuck.waited_us, 1000000u);
    EXPECT_LE(stuck.waited_us, 1200000u);
}

// Eight sectors come in one CMD18 that the host counts down and ends with CMD12 itself.
TEST_F(SdhciTest, RunOfSectorsInOneCommand) {
    for (bool high : {true, false}) {
        FakeHost host;
        host.high_capacity = high;
        ASSERT_TRUE(sdhci_init(host, kPi3));
        host_console_take();
        uint8_t sector[512];
        // Ten sectors with different contents cover the run read below, sectors 2 to 9, and a
        // wrong starting sector would show up in the bytes.
        for (uint32_t s = 0; s < 10; s++) {
            for (int i = 0; i < 512; i++) sector[i] = static_cast<uint8_t>(s * 31 + i);
            ASSERT_TRUE(sdhci_rw_block(host, s, sector, true));
        }
        size_t before = host.commands.size();
        uint8_t run[4096];
        ASSERT_TRUE(sdhci_read_blocks(host, 2, 8, run)) << high;
        // One more command in the log means that the driver sent no CMD12 of its own after a good
        // run.
        ASSERT_EQ(host.commands.size(), before + 1) << high;
        EXPECT_EQ(host.commands.back(), std::make_pair(18, high ? 2u : 1024u));
        // The upper half is the block count and the lower half the block size, 512 bytes.
        EXPECT_EQ(host.reg[0x04], 8u << 16 | 0x200);
        EXPECT_EQ(host.reg[0x0C] & 0xFFFF, 0x36u);  // read, several blocks, counted, auto CMD12
        for (uint32_t s = 0; s < 8; s++)
            for (int i = 0; i < 512; i += 97) EXPECT_EQ(run[512 * s + i], static_cast<uint8_t>((s + 2) * 31 + i));
        // Runs of nine blocks and of none are refused before a command goes out, which the
        // unchanged count confirms.
        EXPECT_FALSE(sdhci_read_blocks(host, 2, 9, run));
        EXPECT_FALSE(sdhci_read_blocks(host, 2, 0, run));
        EXPECT_EQ(host.commands.size(), before + 1);
    }
    EXPECT_EQ(host_console_take(), "");

    // A data error part way through stops the card's sending with CMD12.
    FakeHost host;
    ASSERT_TRUE(sdhci_init(host, kPi3));
    host_console_take();
    struct FailsLater final : SdhciRegs {
        FakeHost& h;
        int words = 0;
        explicit FailsLater(FakeHost& f) : h(f) {}
        uint32_t read(uint32_t off) override {
            // A block is 128 words, so the error comes with the last word of the third block. The
            // index is compared first, so reads of other registers are not counted.
            if (off == 0x20 && ++words == 128 * 3) h.reg[0x30] |= 0x8000 | 0x200000;  // data CRC error
            return h.read(off);
        }
        void write(uint32_t off, uint32_t v) override { h.write(off, v); }
        void wait_us(uint32_t us) override { h.wait_us(us); }
    } failing(host);
    uint8_t run[4096];
    EXPECT_FALSE(sdhci_read_blocks(failing, 0, 8, run));
    // After the error the driver has to send CMD12 itself, or the card would go on sending the
    // remaining blocks.
    EXPECT_EQ(host.commands.back().first, 12);
    // The 0x20 in the status is the fake offering the fourth block, raised by the same read as the
    // error.
    EXPECT_EQ(host_console_take(), "  sd: data error, int status=0x00208020\n");
    // A single read straight afterwards works, so the failed run leaves host and card usable.
    EXPECT_TRUE(sdhci_rw_block(host, 0, run, false));
}

TEST(Csd, SizesFromBothVersions) {
    EXPECT_EQ(csd_sectors(0x1FFu << 22 | 7u << 7, 9u << 8, 0), 262144u);
    // The size field starts at bit 8: 0x1000 holds 16, which means 17 units of 1,024 sectors.
    EXPECT_EQ(csd_sectors(0x00001000, 0, 0x00400000), 17u * 1024);
    // 0x3FFFFF + 1 units of 1,024 sectors make 2^32, one too many for 32 bits, so the result stops
    // at the largest value instead of wrapping to 0.
    EXPECT_EQ(csd_sectors(0x3FFFFF00, 0, 0x00400000), 0xFFFFFFFFu);
}

}  // namespace
