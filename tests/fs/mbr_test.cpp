/*
 * Checks where mbr_scan() places the veskfs area for a given partition table and card size, and
 * what it prints. Each test attaches its own card and writes a table where it needs one. Reading
 * the table needs sd_init() first, and console text is taken before a scan whose output is
 * compared.
 */
#include "fs_fixture.h"

using namespace board;
using namespace veskfs;

namespace {

// One table and card size with the expected placement. ok is the answer of a plain scan; base is
// compared only when a scan places the area, so it is 0 where neither scan does.
struct MbrCase {
    const char* what;
    std::vector<std::array<uint32_t, 3>> parts;
    uint32_t card_sectors;
    bool ok;
    uint32_t base;
    bool cut_short;  // placed only to read what lies within a card that ends inside the area
};

TEST(Mbr, PlacesTheAreaAfterTheLastPartition) {
    // The expected base is the highest partition end, rounded up to a multiple of 2,048 and at
    // least 2,048. For example, 2048 + 530433 = 532481 gives 534528. The first case fits exactly:
    // 663552 - 532480 leaves 131,072 sectors, or 64 MiB, and one sector fewer is too small.
    const MbrCase cases[] = {
        {"FAT at 8192", {{0x0c, 8192, 524288}}, 663552, true, 532480, false},
        {"too small for 64 MiB after it", {{0x0c, 8192, 524288}}, 663551, false, 532480, true},
        {"the area begins at the card's end", {{0x0c, 8192, 524288}}, 532480, false, 0, false},
        {"all entries empty", {}, 200000, true, 2048, false},
        {"partitions ending below 2048", {{0x83, 1, 100}, {0x0b, 200, 300}}, 200000, true, 2048, false},
        {"end rounded up", {{0x83, 2048, 530433}}, 700000, true, 534528, false},
        {"last entry counts, not the first", {{0x0c, 100000, 10}, {0x00, 0, 0}, {0x83, 2048, 4096}}, 300000, true, 100352, false},
        {"end past 32 bits", {{0x83, 0xFFFFF000u, 0x1000}}, 0xFFFFFFFFu, false, 0, false},
    };
    const std::string no_room = "  sd: not enough room after the partitions for veskfs\n";
    host_console_echo(false);
    for (const MbrCase& c : cases) {
        host_sdcard_attach_memory(c.card_sectors);
        put_mbr(c.parts);
        ASSERT_TRUE(sd_init());
        host_console_take();
        MbrPlacement p = mbr_scan();
        std::string out = host_console_take();
        EXPECT_EQ(p.ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(p.base, c.base) << c.what;
        } else {
            // Searched for rather than compared whole, since the partition lines are printed too.
            EXPECT_NE(out.find(no_room), std::string::npos) << c.what;
        }
        // Asked to read a card cut short, the area is placed when it begins on the card.
        p = mbr_scan(CutArea::read);
        out = host_console_take();
        EXPECT_EQ(p.ok, c.ok || c.cut_short) << c.what;
        EXPECT_EQ(p.cut_short, c.cut_short) << c.what;
        if (p.ok) {
            EXPECT_EQ(p.base, c.base) << c.what;
        }
        // The message must appear exactly when no area is placed, so a cut area accepted for
        // reading does not print it.
        EXPECT_EQ(out.find(no_room) != std::string::npos, !p.ok) << c.what;
    }
    host_sdcard_detach();
}

TEST(Mbr, PrintsEachPartition) {
    host_console_echo(false);
    host_sdcard_attach_memory(663552);
    // The three empty entries must print nothing, and the card is just large enough that no line
    // about room follows.
    put_mbr({{0x0c, 8192, 524288}});
    ASSERT_TRUE(sd_init());
    host_console_take();
    mbr_scan();
    EXPECT_EQ(host_console_take(), "  partition 1: type 0x0c\n    LBA 8192 + 524288 sectors\n");
    host_sdcard_detach();
}

TEST(Mbr, RefusesACardWithoutSignatureOrInitialisation) {
    host_console_echo(false);
    host_sdcard_attach_memory(300000);
    EXPECT_FALSE(mbr_scan().ok);  // card not initialised
    ASSERT_TRUE(sd_init());
    host_console_take();
    EXPECT_FALSE(mbr_scan().ok);
    EXPECT_EQ(host_console_take(), "  sd: no MBR partition table on the card\n");
    // A read that fails once is retried.
    put_mbr({});
    // Sector 0, no reads let through first, then one failure.
    host_sdcard_fail_reads(0, 0, 1);
    EXPECT_TRUE(mbr_scan().ok);
    host_sdcard_detach();
}

}  // namespace
