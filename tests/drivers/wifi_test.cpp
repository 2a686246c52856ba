// The Wi-Fi probe against a fake SDIO2 host with an SDIO card behind it.
#include "drivers/wifi.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "kernel/board.h"
#include "kernel/kernel_init.h"

using namespace drivers;

namespace {

// A register map in which unset registers read 0 and a few offsets react to writes. A command runs
// to its end inside the write that issues it, so its response and status bits are in place before
// the probe's next read.
struct FakeSdio final : WifiRegs {
    std::map<uint64_t, uint32_t> regs;
    std::vector<std::pair<uint64_t, uint32_t>> pin_writes;
    std::optional<uint32_t> revision = 0xd04171;
    bool answers = true;          // the card answers commands at all
    // Only a CMD5 with a nonzero argument counts down. With 3, the opening query and two more
    // rounds come back not ready and the third round is ready, which gives the four CMD5 entries
    // in the expected command list.
    int cmd5_rounds = 3;          // CMD5 answers before ready
    uint32_t chip_id = 0x15a94345;
    bool cmd53_errors = false;
    uint8_t r5_flags = 0;         // flags on every CMD52 answer
    std::map<uint32_t, uint8_t> f0, f1;
    std::vector<uint32_t> commands;

    // The chip id is stored low byte first (0x45, 0x43, 0xa9, 0x15), so byte reads through CMD52
    // agree with the word CMD53 returns. This happens once: a test that changes chip_id later has
    // to fill these bytes again.
    FakeSdio() {
        f0[0x00] = 0x43;
        f0[0x03] = 0x02;
        for (uint32_t i = 0; i < 4; i++) f1[i] = uint8_t(chip_id >> (8 * i));
    }
    // Reaches a host register directly, without the side effects of write().
    uint32_t& at(uint32_t offset) { return regs[kSdio2 + offset]; }
    uint32_t read(uint64_t a) override { return regs[a]; }
    void write(uint64_t a, uint32_t v) override {
        if (a >= kPinControl && a < kPinControl + 0x100) pin_writes.push_back({a - kPinControl, v});
        // Interrupt status is write-1-to-clear: writing a bit removes it and must not store it.
        if (a == kSdio2 + 0x30) {
            regs[a] &= ~v;
            return;
        }
        regs[a] = v;
        if (a == kSdio2 + 0x2c) {
            regs[a] &= ~(7u << 24);           // resets finish at once
            if (v & 1) regs[a] |= 2;          // internal clock stable
        }
        // Comes last, after the value is stored. The argument register has to be written before
        // this one, as command() reads it from there.
        if (a == kSdio2 + 0x0c) command(v);
    }
    void wait_us(uint32_t) override {}
    // Time stands still here, so the probe's waits have to end by counting tries; a deadline based
    // on this clock would never arrive.
    uint64_t now_ms() override { return 0; }
    void barrier() override {}
    bool board_revision(uint32_t& r) override {
        if (!revision) return false;
        r = *revision;
        return true;
    }
    void command(uint32_t v) {
        uint32_t index = v >> 24, arg = at(0x08);
        // Recorded before the check below, so commands that get no answer are listed too.
        commands.push_back(index);
        if (!answers) return;
        uint32_t response = 0;
        if (index == 5) {
            response = 0x00ff8000;
            // Bit 31 reports the card ready and bits 28 to 30 hold the number of functions, here
            // 2.
            if (arg != 0 && --cmd5_rounds <= 0) response |= 0x80000000u | 2u << 28;
        } else if (index == 3) {
            response = 0x1234u << 16;
        } else if (index == 52) {
            // CMD52 argument: bit 31 is write, bits 28 to 30 the function, bits 9 to 25 the
            // address and the low byte the data. Any function other than 0 lands in f1.
            bool w = arg >> 31;
            uint32_t fn = (arg >> 28) & 7, address = (arg >> 9) & 0x1ffff;
            auto& space = fn == 0 ? f0 : f1;
            // An ALP clock request is granted at once.
            if (w) space[address] = uint8_t(arg) | (fn == 1 && address == 0x1000e && (arg & 0x08) ? 0x40 : 0);
            // Read after a write has been stored, so the answer carries the new value, with the
            // flags in bits 8 to 15.
            response = uint32_t{r5_flags} << 8 | space[address];
        } else if (index == 53) {
            // A failed transfer raises the error bit alone, without command complete. A good one
            // puts the chip id in the data port whatever the address, and sets command complete,
            // transfer complete and buffer read ready.
            if (cmd53_errors) {
                at(0x30) |= 0x8000;
                return;
            }
            at(0x20) = chip_id;
            at(0x30) |= 1 | 0x20 | 2;
            return;
        }
        at(0x10) = response;
        // Flags 0x1b ask for a 48-bit response with busy, and such a command also ends with
        // transfer complete (bit 1). Without that bit, a wait for the end of busy would run out.
        at(0x30) |= 1 | (((v >> 16) & 0xff) == 0x1b ? 2 : 0);
    }
};

// The board kind is a global that the probe checks first, so it is set to Pi 5 for each test and
// put back afterwards.
class WifiTest : public testing::Test {
protected:
    FakeSdio card;
    uint8_t saved_kind = 0;
    void SetUp() override {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        saved_kind = kernel::board_kind;
        kernel::board_kind = kernel::kBoardPi5;
        board::host_console_take();
    }
    void TearDown() override {
        kernel::board_kind = saved_kind;
        board::host_console_take();
        board::host_console_echo(true);
    }
    std::string probe() {
        wifi_probe(card);
        return board::host_console_take();
    }
};

// Follows the whole successful path, then checks what it leaves behind in the card and the host.
TEST_F(WifiTest, FindsTheRadio) {
    card.at(0xfc) = 0x10020000;
    card.at(0x40) = 0x3f68c832;
    EXPECT_EQ(probe(),
              "Wi-Fi probe (Pi 5: CYW43455 on SDIO2)\n"
              "  board revision=0xd04171\n"
              "  BCM2712 D0 pin table (rev 1.1+)\n"
              "  WL_ON (GPIO 28) high: radio powered\n"
              "  SDHCI version=0x1002\n"
              "  capabilities=0x3f68c832\n"
              "  present state=0x00000000\n"
              "  CMD5 OCR=0x00ff8000\n"
              "  SDIO card ready, functions=2\n"
              "  RCA=0x1234\n"
              "  card selected\n"
              "  CCCR/SDIO revision=0x43\n"
              "  function 1 ready\n"
              "  ALP clock available\n"
              "  backplane window set\n"
              "  ChipCommon chipid=0x15a94345\n"
              "  -> CYW43455 Wi-Fi radio FOUND (stage 1 OK)\n");
    EXPECT_EQ(card.commands, (std::vector<uint32_t>{0, 5, 5, 5, 5, 3, 7, 52, 52, 52, 52, 52, 52, 52, 52, 53}));
    EXPECT_EQ(card.f0[0x02], 0x02);
    // The top byte of the backplane window: 0x18 selects 0x18000000, where ChipCommon and its chip
    // id are.
    EXPECT_EQ(card.f1[0x1000c], 0x18);
    EXPECT_EQ(card.regs[kGpioData] & (1u << 28), 1u << 28);
    EXPECT_EQ(card.regs[kGpioDirection] & (1u << 28), 0u);
    EXPECT_EQ(card.at(0x400) >> 30, 2u);
    EXPECT_EQ(card.at(0x444) & 3, 2u);
    EXPECT_EQ(card.at(0x2c) & 4, 4u);
}

// The last digit of the revision decides: 0xd04170 gives the C0/C1 table, 0xe04171 the D0 table.
// An unreadable revision falls back to C0/C1. The first two recorded writes are enough to tell the
// tables apart.
TEST_F(WifiTest, RevisionPicksThePinTable) {
    struct Case {
        std::optional<uint32_t> revision;
        const char* line;
        std::vector<std::pair<uint64_t, uint32_t>> first;  // the first two writes
    } cases[] = {
        {0xd04170, "  BCM2712 C0/C1 pin table (rev 1.0)\n", {{0x0c, 4u << 24}, {0x24, 0}}},
        {0xe04171, "  BCM2712 D0 pin table (rev 1.1+)\n", {{0x08, 1u << 24}, {0x14, 0}}},
        {std::nullopt, "  BCM2712 C0/C1 pin table (rev 1.0)\n", {{0x0c, 4u << 24}, {0x24, 0}}},
    };
    for (const Case& c : cases) {
        card = FakeSdio{};
        card.revision = c.revision;
        std::string out = probe();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        ASSERT_EQ(card.pin_writes.size(), 14u);
        EXPECT_EQ(card.pin_writes[0], c.first[0]);
        EXPECT_EQ(card.pin_writes[1], c.first[1]);
    }
    // Read-modify-write: the other bits of a pin register stay.
    card = FakeSdio{};
    card.revision = 0xd04170;
    // The upper half is preset to ones and has to survive, while the lower half changes to 0x3434.
    card.regs[kPinControl + 0x10] = 0xffff0000;
    probe();
    EXPECT_EQ(card.regs[kPinControl + 0x10], 0xffff3434u);
    EXPECT_EQ(card.regs[kPinControl + 0x24], 0x02aa0000u);
}

// Each part starts from a fresh card and breaks one stage: no answers at all, failing block reads
// with a foreign chip id, a card that never gets ready, and the wrong board.
TEST_F(WifiTest, FailuresAndOddAnswers) {
    card.answers = false;
    std::string out = probe();
    EXPECT_NE(out.find("  present state=0x00000000\n"
                       "    CMD00 timeout (no response)\n"
                       "    CMD05 timeout (no response)\n"
                       "  no answer to CMD5: radio not reachable on SDIO2\n"),
              std::string::npos)
        << out;

    card = FakeSdio{};
    // Error flags on CMD52 answers are printed but do not stop the probe, which goes on to read
    // the revision.
    card.r5_flags = 0x80;
    card.cmd53_errors = true;
    card.chip_id = 0x00004339;
    // The constructor seeded these bytes from the default id. With CMD53 failing, the id is put
    // together from them, so they have to follow the new value.
    for (uint32_t i = 0; i < 4; i++) card.f1[i] = uint8_t(card.chip_id >> (8 * i));
    out = probe();
    EXPECT_NE(out.find("    CMD52 R5 flags=0x80\n  CCCR/SDIO revision=0x43\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    CMD53 error, int status=0x00008000\n"
                       "  CMD53 read failed; trying CMD52 byte reads\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(out.ends_with("  ChipCommon chipid=0x00004339\n  -> unexpected chip id 0x4339\n")) << out;

    card = FakeSdio{};
    // More rounds than the probe is willing to try, so it gives up on its own limit.
    card.cmd5_rounds = 1000;
    out = probe();
    EXPECT_TRUE(out.ends_with("  CMD5 OCR=0x00ff8000\n  card never reported ready\n")) << out;

    kernel::board_kind = kernel::kBoardPi4;
    EXPECT_EQ(probe(), "wifi: this probe is for the Raspberry Pi 5 (CYW43455 on BCM2712 SDIO2)\n");
}

}  // namespace
