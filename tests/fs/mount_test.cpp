#include "fs/commit_journal.h"
#include "fs/default_files.h"
#include "fs_fixture.h"

using namespace base;
using namespace board;


namespace {

using MountTest = CardTest;

constexpr char kDamagedLine[] = "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n";

TEST_F(MountTest, BlankCardIsFormattedWithTheDefaultHome) {
    EXPECT_EQ(mount_blank(), "storage: formatted veskfs after the partitions (sector 2048)\n");
    EXPECT_TRUE(card_volume().mounted);
    EXPECT_EQ(card_volume().history.root_count, 14u);  // 8 folders, 6 files
    for (const char* folder : kDefaultFolders) EXPECT_EQ(lookup_path(std::string("home/vesk/") + folder), PathKind::folder) << folder;
    for (const DefaultFile& f : default_files()) EXPECT_EQ(read_text(std::string("home/vesk/") + f.path), f.content);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(card_volume().users[0])), "vesk");
    FolderListing l;
    read_dir_at(l, "home/vesk/Scripts");
    ASSERT_EQ(l.count, 2u);
    EXPECT_EQ(l.entries[0].mode, kFileMode);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(l.entries[0].user)), "vesk");

    // The second mount only reports; a remount of an intact card writes nothing.
    host_sdcard_reset_stats();
    storage_mount();
    EXPECT_EQ(host_console_take(), "storage: veskfs is mounted on the SD card\n");
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(host_sdcard_stats().writes, 0u);
    EXPECT_EQ(card_volume().history.root_count, 14u);
}

TEST_F(MountTest, AllOnesAreaIsFormatted) {
    HostCardSectors card = host_sdcard_snapshot();
    for (uint32_t s = 0; s < 8; s++) card[kBase + s].fill(0xFF);
    host_sdcard_restore(card);
    EXPECT_EQ(mount_blank(), "storage: formatted veskfs after the partitions (sector 2048)\n");
    EXPECT_EQ(lookup_path("home/vesk/Documents/Welcome.txt"), PathKind::file);
}

TEST_F(MountTest, ForeignDataIsLeftAlone) {
    HostCardSectors card = host_sdcard_snapshot();
    card[kBase + 5][17] = 1;
    host_sdcard_restore(card);
    host_sdcard_reset_stats();
    EXPECT_EQ(mount_blank(), "storage: the space after the partitions holds other data -- veskfs not mounted\n");
    EXPECT_FALSE(card_volume().mounted);
    EXPECT_EQ(host_sdcard_stats().writes, 0u);
}

TEST_F(MountTest, FailedFormatLeavesTheCardUnmounted) {
    host_sdcard_cut_writes_after(20);
    EXPECT_EQ(mount_blank(), "storage: the space after the partitions holds other data -- veskfs not mounted\n");
    EXPECT_FALSE(card_volume().mounted);
}

TEST_F(MountTest, NoCard) {
    host_sdcard_detach();
    EXPECT_EQ(mount_blank(), "storage: no SD card -- files are read-only from the image\n");
    EXPECT_FALSE(card_volume().mounted);
    EXPECT_FALSE(write_text("x", "y"));
}

TEST_F(MountTest, RewrittenAndMissingDefaultsAtTheNextMount) {
    mount_blank();
    ASSERT_TRUE(write_text("home/vesk/Documents/Welcome.txt", "mine"));
    // Take "Music" out of home/vesk by committing a copy of the folder without it.
    FolderListing l;
    read_dir_at(l, "home/vesk");
    std::vector<DirRecord> keep;
    for (uint32_t i = 0; i < l.count; i++) {
        const FolderEntry& e = l.entries[i];
        if (std::string(reinterpret_cast<const char*>(e.name), e.name_len) == "Music") continue;
        DirRecord r{e.name, e.name_len, e.hash, static_cast<uint8_t>(e.is_folder), e.mode, {}, {}, e.change, true};
        keep.push_back(r);
    }
    ObjectResult vesk = encode_dir(keep.data(), keep.size());
    ASSERT_TRUE(vesk.ok());
    ASSERT_TRUE(update_tree("home/vesk", new_entry(1, vesk.hash, kFolderMode), false));
    ASSERT_EQ(lookup_path("home/vesk/Music"), PathKind::none);
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(read_text("home/vesk/Documents/Welcome.txt"), "mine");
    EXPECT_EQ(lookup_path("home/vesk/Music"), PathKind::folder);
}

// A card that showed a valid superblock is never formatted because a later read fails.
TEST_F(MountTest, FailedSecondSuperblockReadLeavesTheCardUnmounted) {
    mount_blank();
    ASSERT_TRUE(write_text("keep.txt", "precious"));
    host_sdcard_power_cycle();
    storage_forget();
    host_console_take();
    host_sdcard_fail_reads(kBase, 1, 2);  // the first read of the superblock works, the retried second fails
    host_sdcard_reset_stats();
    storage_mount();
    EXPECT_EQ(host_console_take(), "storage: the space after the partitions holds other data -- veskfs not mounted\n");
    EXPECT_FALSE(card_volume().mounted);
    EXPECT_EQ(host_sdcard_stats().writes, 0u);
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(read_text("keep.txt"), "precious");
}

// Counts and lengths on the card are checked; a bad one is damage: the card mounts
// read-only, says so, and nothing is written. The journal still holds the last commit's
// superblock, so the files read as before.
TEST_F(MountTest, CorruptedCountsMountReadOnly) {
    mount_blank();
    ASSERT_TRUE(write_text("keep.txt", "precious"));
    const HostCardSectors good = host_sdcard_snapshot();
    struct Patch {
        const char* what;
        uint32_t sector;
        uint32_t offset;
        uint32_t value;
    } patches[] = {
        {"object count", kBase, 8, kMaxObjects + 1},
        {"root count", kBase, 16, kMaxRoots + 1},
        {"next block below an indexed block", kBase, 12, 3},
        {"next block past 32-bit sectors", kBase, 12, 0xFFFFFF00u},
        {"object length", kBase + kIndexSector, 36, 0x2000},
    };
    for (const Patch& p : patches) {
        HostCardSectors card = good;
        uint8_t* s = card[p.sector].data();
        if (p.offset == 36)
            s[36] = 0, s[37] = 0x20;  // 16-bit length of position 0: 8,192
        else
            put_le32(s + p.offset, p.value);
        host_sdcard_restore(card);
        host_sdcard_reset_stats();
        EXPECT_EQ(remount(), std::string("storage: veskfs mounted (sector 2048)\n") + kDamagedLine) << p.what;
        EXPECT_TRUE(card_volume().damaged) << p.what;
        EXPECT_EQ(read_text("keep.txt"), "precious") << p.what;
        EXPECT_FALSE(write_text("keep.txt", "lost")) << p.what;
        EXPECT_EQ(host_sdcard_stats().writes, 0u) << p.what;
    }
    host_sdcard_restore(good);
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(read_text("keep.txt"), "precious");
}

// An object stored after the last commit is not indexed at the next mount, so later
// objects cannot take its block while a committed folder names it.
TEST_F(MountTest, UncommittedPositionsAreNotIndexed) {
    mount_blank();
    const std::string orphan = "stored, never committed";
    ASSERT_TRUE(put_object(reinterpret_cast<const uint8_t*>(orphan.data()), orphan.size()).ok());
    remount();
    ASSERT_TRUE(write_text("a.txt", orphan));   // would deduplicate into the uncommitted position
    ASSERT_TRUE(write_text("b.txt", "newer"));  // would overwrite that position and block
    remount();
    EXPECT_EQ(read_text("a.txt"), orphan);
    EXPECT_EQ(read_text("b.txt"), "newer");
}

TEST_F(MountTest, FormatResetsTheTables) {
    mount_blank();
    host_sdcard_reset_stats();
    EXPECT_EQ(fs_format_at(kBase), 0);
    EXPECT_EQ(host_sdcard_stats().writes, 49u * 8 + 1);  // and the journal's head, forgotten
    EXPECT_EQ(card_volume().history.root_count, 0u);
    EXPECT_EQ(card_volume().index.object_count, 0u);
    EXPECT_EQ(lookup_path("home"), PathKind::none);
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");  // and the defaults come back
    EXPECT_EQ(card_volume().history.root_count, 14u);
}

}  // namespace

namespace {

// A damaged header is never taken for a blank card: no format, no default files written
// over the roots, nothing written at all; where the journal still holds the last commit
// the card mounts read-only from it. Legal cards that look unusual still mount.
TEST_F(MountTest, DamagedHeaderIsNotFormatted) {
    mount_blank();
    ASSERT_TRUE(write_text("keep.txt", "precious"));
    const HostCardSectors good = host_sdcard_snapshot();
    struct Damage {
        const char* what;
        uint32_t sector;
        uint32_t offset;  // a 32-bit value at this offset, or the whole sector when 512
        uint32_t value;
        bool mounts;
    } cases[] = {
        {"first superblock sector zeroed", kBase, 512, 0x00, false},
        {"first superblock sector all ones", kBase, 512, 0xFF, false},
        {"root count zero", kBase, 16, 0, false},
        {"next block past the object count", kBase, 12, 500, true},
    };
    for (const Damage& d : cases) {
        HostCardSectors card = good;
        // A legal card is written so, journal and all: without one, nothing disagrees.
        if (d.mounts) card[kBase + kJournalSector].fill(0);
        uint8_t* s = card[d.sector].data();
        if (d.offset == 512)
            memset(s, static_cast<int>(d.value), 512);
        else
            put_le32(s + d.offset, d.value);
        host_sdcard_restore(card);
        host_sdcard_reset_stats();
        std::string said = remount();
        if (d.mounts) {
            EXPECT_EQ(said, "storage: veskfs mounted (sector 2048)\n") << d.what;
            EXPECT_EQ(read_text("keep.txt"), "precious") << d.what;
            continue;
        }
        EXPECT_EQ(said, std::string("storage: veskfs mounted (sector 2048)\n") + kDamagedLine) << d.what;
        EXPECT_EQ(read_text("keep.txt"), "precious") << d.what;
        EXPECT_EQ(host_sdcard_stats().writes, 0u) << d.what;
    }
    host_sdcard_restore(good);
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(read_text("keep.txt"), "precious");
}

// Only a header area that is blank throughout is formatted: one history byte is data.
TEST_F(MountTest, BlankMeansTheWholeHeaderArea) {
    HostCardSectors card = host_sdcard_snapshot();
    for (uint32_t s = 0; s < kDataSector; s++) card[kBase + s].fill(s % 3 ? 0xFF : 0x00);
    host_sdcard_restore(card);
    EXPECT_EQ(mount_blank(), "storage: formatted veskfs after the partitions (sector 2048)\n");

    host_sdcard_attach_memory(kCardSectors);
    put_mbr({});
    card = host_sdcard_snapshot();
    card[kBase + kHistorySector + 9][100] = 0x42;
    host_sdcard_restore(card);
    host_sdcard_reset_stats();
    EXPECT_EQ(remount(), "storage: the space after the partitions holds other data -- veskfs not mounted\n");
    EXPECT_EQ(host_sdcard_stats().writes, 0u);
}

}  // namespace
