// The random-number generators against register fakes.
#include "drivers/rng.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "kernel/board.h"

using namespace kernel;
using namespace drivers;

namespace {

// Writes are logged but not stored, so a register keeps what the test put there, and zero
// otherwise. That lets a test hold the generator at "no data" for as long as it likes.
struct FakeRng final : RngRegs {
    std::map<uint64_t, uint32_t> regs;
    std::vector<std::pair<uint64_t, uint32_t>> writes;
    int reads = 0;
    uint32_t waited_us = 0;
    uint32_t read(uint64_t address) override {
        reads++;
        return regs[address];
    }
    void write(uint64_t address, uint32_t value) override { writes.push_back({address, value}); }
    void wait_us(uint32_t us) override { waited_us += us; }
};

using Writes = std::vector<std::pair<uint64_t, uint32_t>>;

TEST(Rng, Pi4StartsOnceThenOnlyPolls) {
    // Whether the generator was started is remembered between calls, and so between tests.
    hw_random_forget_start();
    FakeRng r;
    const uint64_t base = 0xFE104000;
    // A count above zero at 0x24 says words are waiting; the word itself is read from 0x20.
    r.regs[base + 0x24] = 3;
    r.regs[base + 0x20] = 0xC0FFEE;
    uint32_t w = 0;
    ASSERT_TRUE(hw_random32(r, kBoardPi4, 0xFE000000, w));
    EXPECT_EQ(w, 0xC0FFEEu);
    // The generator is off while the registers at 4 and 8 are each raised and lowered, and is
    // switched on last.
    EXPECT_EQ(r.writes, (Writes{{base, 0}, {base + 4, 1}, {base + 4, 0}, {base + 8, 1}, {base + 8, 0}, {base, 1}}));
    EXPECT_EQ(r.waited_us, 200u);
    ASSERT_TRUE(hw_random32(r, kBoardPi4, 0xFE000000, w));
    EXPECT_EQ(r.writes.size(), 6u);
}

TEST(Rng, Pi3WarmsUpAndGivesUpAfterFourThousandPolls) {
    hw_random_forget_start();
    FakeRng r;
    const uint64_t base = 0x3F104000;
    uint32_t w = 0;
    EXPECT_FALSE(hw_random32(r, kBoardPi3, 0x3F000000, w));
    EXPECT_EQ(r.writes, (Writes{{base + 4, 0x40000}, {base, 1}}));
    // The status stays zero, so each poll is one read followed by a 10 us wait: 4000 * 10 = 40000.
    EXPECT_EQ(r.reads, 4000);
    EXPECT_EQ(r.waited_us, 40000u);
    // On the Pi 3 the count of waiting words starts at bit 24 of the status register.
    r.regs[base + 4] = 1u << 24;
    r.regs[base + 8] = 77;
    EXPECT_TRUE(hw_random32(r, kBoardPi3, 0x3F000000, w));
    EXPECT_EQ(w, 77u);
    // The call that gave up still counts as the start, so trying again does not repeat the
    // warm-up.
    EXPECT_EQ(r.writes.size(), 2u);
}

TEST(Rng, UnknownBoardTouchesNothing) {
    hw_random_forget_start();
    FakeRng r;
    uint32_t w = 0;
    EXPECT_FALSE(hw_random32(r, kBoardUnknown, 0x3F000000, w));
    EXPECT_EQ(r.reads, 0);
    EXPECT_TRUE(r.writes.empty());
}

}  // namespace
