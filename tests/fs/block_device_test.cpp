#include <gtest/gtest.h>

#include "fake_disk.h"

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

}  // namespace
