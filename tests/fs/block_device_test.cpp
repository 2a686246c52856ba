#include <gtest/gtest.h>

#include <string>

#include "fake_disk.h"
#include "board/sdcard.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace board;
using namespace veskfs;

namespace {

// The device gets one second try; a second failure in a row is the caller's failure.
TEST(BlockDevice, OneRetryThenFailure) {
    FakeDisk disk(16);
    uint8_t data[512];
    memset(data, 0x5A, sizeof data);
    uint8_t out[512];
    struct Case {
        uint64_t failures;
        bool ok;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        disk.fail_write(1, c.failures);
        EXPECT_EQ(sector_write(3, data), c.ok) << c.failures;
        disk.fail_read(1, c.failures);
        EXPECT_EQ(sector_read(3, out), c.ok) << c.failures;
        EXPECT_EQ(out[511], c.ok ? 0x5A : 0) << c.failures;
    }
    // Past the end nothing reaches the device.
    uint64_t reads = disk.reads, writes = disk.writes;
    EXPECT_FALSE(sector_read(16, out));
    EXPECT_FALSE(sector_write(16, data));
    EXPECT_EQ(disk.reads + disk.writes, reads + writes);
}

// The card reads a block's sectors in one command; when that fails each sector is read
// alone once more, so every sector still gets exactly two tries.
TEST(BlockDevice, RunOfSectorsInOneCommand) {
    host_console_echo(false);
    host_sdcard_attach_memory(64);
    ASSERT_TRUE(sd_init());
    uint8_t data[512];
    for (uint32_t s = 0; s < 64; s++) {
        memset(data, static_cast<int>(s + 1), sizeof data);
        ASSERT_TRUE(sd_rw_block(s, data, true));
    }
    struct Case {
        int failures;  // of sector 13, in the run 8 to 15
        bool ok;
        uint64_t commands;
    } cases[] = {{0, true, 1}, {1, true, 9}, {2, false, 7}};
    alignas(8) uint8_t out[4096];
    for (const Case& c : cases) {
        host_sdcard_fail_reads(13, 0, c.failures);
        host_sdcard_reset_stats();
        EXPECT_EQ(sectors_read(8, 8, out), c.ok) << c.failures;
        EXPECT_EQ(host_sdcard_stats().read_commands, c.commands) << c.failures;
        for (uint32_t i = 0; c.ok && i < 8; i++) EXPECT_EQ(out[512 * i + 511], 9 + i) << c.failures;
        if (!c.ok) {
            EXPECT_EQ(out[512 * 5], 0);
        }
    }
    host_sdcard_fail_reads(0, 0, 0);
    // A run reaching past the end reads what lies inside, one sector at a time.
    host_sdcard_reset_stats();
    EXPECT_FALSE(sectors_read(60, 8, out));
    EXPECT_EQ(out[512 * 3], 64);
    EXPECT_EQ(host_sdcard_stats().read_commands, 4u);
    host_sdcard_detach();
    host_console_take();
}

// A shared base card is read beneath the sectors written since, never written itself,
// and each shared restore starts from it again.
TEST(BlockDevice, SharedBaseCard) {
    host_console_echo(false);
    host_sdcard_attach_memory(16);
    ASSERT_TRUE(sd_init());
    uint8_t data[512];
    for (uint32_t s : {1u, 2u}) {
        memset(data, static_cast<int>(0x10 * s), sizeof data);
        ASSERT_TRUE(sd_rw_block(s, data, true));
    }
    const HostCardSectors base = host_sdcard_snapshot();
    alignas(8) uint8_t out[8 * 512];
    auto first_bytes = [&] {
        EXPECT_TRUE(sd_read_blocks(0, 8, out));
        std::string got;
        for (uint32_t s = 0; s < 8; s++) got += std::to_string(out[512 * s + 511]) + " ";
        return got;
    };
    for (int round = 0; round < 2; round++) {
        host_sdcard_restore_shared(base);
        host_sdcard_power_cycle();
        ASSERT_TRUE(sd_init());
        EXPECT_EQ(first_bytes(), "0 16 32 0 0 0 0 0 ") << round;
        for (uint32_t s : {2u, 5u}) {
            memset(data, static_cast<int>(s), sizeof data);
            ASSERT_TRUE(sd_rw_block(s, data, true));
        }
        EXPECT_EQ(first_bytes(), "0 16 2 0 0 5 0 0 ") << round;
        HostCardSectors now = host_sdcard_snapshot();
        EXPECT_EQ(now.size(), 3u);
        EXPECT_EQ(now[2][0], 2);
        EXPECT_EQ(base.at(2)[0], 0x20);
    }
    // A plain restore copies and forgets the base.
    host_sdcard_restore(base);
    EXPECT_EQ(first_bytes(), "0 16 32 0 0 0 0 0 ");
    host_sdcard_detach();
    host_console_take();
}

}  // namespace
