#include <map>

#include "fake_disk.h"
#include "fs/commit_journal.h"
#include "fs/default_files.h"
#include "fs_fixture.h"

using namespace board;

namespace {

constexpr char kMounted[] = "storage: veskfs mounted (sector 2048)\n";
constexpr char kDamaged[] = "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n";
constexpr char kOlder[] = "storage: the newest changes could not be read; files written last may be missing\n";

std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = static_cast<char>(i * 7 + i / 4096);
    return s;
}

// A small card with the default home, a file of the user's own and a chunked one, on a
// disk whose every write is counted: damage to it is found, said, and never made worse.
class DamageTest : public CardTest {
protected:
    FakeDisk disk{kCardSectors};
    std::map<std::string, std::string> committed;  // file path -> content

    void SetUp() override {
        CardTest::SetUp();
        disk.sectors[0] = host_sdcard_snapshot()[0];  // the empty partition table
        mount_blank();
        for (const DefaultFile& f : default_files()) committed[std::string("home/vesk/") + f.path] = f.content;
        commit("home/vesk/Documents/mine.txt", "my own words\n");
        commit("home/vesk/Music/long.bin", pattern(9000));
    }

    void commit(const std::string& path, const std::string& text) {
        ASSERT_TRUE(write_text(path, text)) << path;
        committed[path] = text;
    }

    // Mounts the card afresh as `use` does; answers what the mount printed.
    std::string mount_as(MountUse use) {
        storage_forget();
        host_console_take();
        storage_mount(use);
        return host_console_take();
    }

    // Every committed file reads back byte for byte or is named damaged.
    void expect_kept(const std::string& when) {
        for (const auto& [path, text] : committed) {
            std::vector<uint8_t> got;
            ReadStatus s = read_file_checked(path, got);
            if (s == ReadStatus::read)
                EXPECT_EQ(std::string(got.begin(), got.end()), text) << path << " " << when;
            else
                EXPECT_EQ(s, ReadStatus::read_error) << path << " " << when;
        }
    }

    void flip(uint32_t sector, uint32_t byte, int bit) { disk.sectors[sector][byte] ^= static_cast<uint8_t>(1 << bit); }

    uint32_t journal_images() { return base::get_le32(disk.sectors[kBase + kJournalSector].data() + 12); }

    // The index position of the object a file's folder entry names.
    int position_of(const std::string& folder, const std::string& name) {
        FolderListing l;
        read_dir_at(l, folder);
        int at = find_entry(l.entries, l.count, name, false);
        return at < 0 ? -1 : find_object(l.entries[at].hash);
    }
    uint32_t block_sector(int position) { return data_block_sector(card_volume().index.entries[position].block); }
    // The first chunk of long.bin: its chunk index names it.
    int first_chunk() {
        std::vector<uint8_t> index(kBlockSize);
        read_object_block(card_volume(), static_cast<uint32_t>(position_of("home/vesk/Music", "long.bin")), index.data());
        Hash h;
        memcpy(h.data(), index.data() + 8, 32);
        return find_object(h);
    }
};

// One flipped bit anywhere in the root history or the journal: both a look and a mount
// that may write (the shell's `sd`) leave the card's bytes as they are, and every file
// reads back as written or is named damaged, never "no such file".
TEST_F(DamageTest, NoFlippedBitInTheHistoryOrJournalLosesAFile) {
    const uint32_t journal = kBase + kJournalSector;
    struct Span {
        const char* what;
        uint32_t first, count;
        uint32_t every_byte;  // sectors from the first whose every byte is flipped in turn
    } spans[] = {
        // The roots in use lie in the first two history sectors.
        {"root history", kBase + kHistorySector, kHistoryBlocks * 8, 2},
        {"journal", journal, 1 + kJournalTargets + journal_images(), 2},
    };
    ASSERT_LE(card_volume().history.root_count * 36, 1024u);
    size_t flips = 0;
    for (const Span& span : spans)
        for (uint32_t s = span.first; s < span.first + span.count; s++) {
            std::vector<uint32_t> bytes = {0, 40, 257, 511};
            if (s < span.first + span.every_byte)
                for (uint32_t b = 0; b < 512; b++) bytes.push_back(b);
            for (uint32_t byte : bytes) {
                int bit = static_cast<int>((s + byte) % 8);
                std::string when = std::string(span.what) + " sector " + std::to_string(s - kBase) + " byte " +
                                   std::to_string(byte) + " bit " + std::to_string(bit);
                flip(s, byte, bit);
                const uint64_t writes = disk.writes;
                mount_as(MountUse::look);
                ASSERT_TRUE(card_volume().mounted) << when;
                expect_kept(when);
                std::string said = mount_as(MountUse::write);
                EXPECT_EQ(said.rfind(kMounted, 0), 0u) << when << ": " << said;
                expect_kept(when);
                EXPECT_EQ(disk.writes, writes) << when;
                flip(s, byte, bit);
                flips++;
                if (HasFailure()) return;
            }
        }
    EXPECT_GT(flips, 2000u);
}

// The card: the newest root's hash has a bit flipped. The journal still holds
// the last commit, so every file reads; the card is said to be damaged and takes no
// writes, and a write says why.
TEST_F(DamageTest, FlippedNewestRootIsReadFromTheJournal) {
    const uint32_t newest = card_volume().history.root_count - 1;
    const uint32_t at = newest * 36 + 12;  // a byte of its hash
    flip(kBase + kHistorySector + at / 512, at % 512, 3);
    const uint64_t writes = disk.writes;
    EXPECT_EQ(mount_as(MountUse::write), std::string(kMounted) + kDamaged);
    EXPECT_TRUE(card_volume().damaged);
    EXPECT_FALSE(card_volume().older_root);
    EXPECT_EQ(read_text("home/vesk/Documents/mine.txt"), "my own words\n");
    FolderListing l;
    read_dir_at(l, "home/vesk/Documents");
    EXPECT_EQ(l.count, 2u);
    EXPECT_EQ(write_file(card_volume(), "home/vesk/Documents/new.txt", nullptr, 0), Status::card_damaged);
    EXPECT_EQ(make_folder(card_volume(), "more"), Status::card_damaged);
    EXPECT_STREQ(status_text(Status::card_damaged), "the card is damaged and mounted read-only");
    EXPECT_EQ(disk.writes, writes);
}

// Without a journal to help (a damaged one, or a card from before it), the mount falls
// back to the newest root that checks: what only the lost root held is named damaged.
TEST_F(DamageTest, WithoutTheJournalTheNewestRootThatChecksIsMounted) {
    const uint32_t newest = card_volume().history.root_count - 1;
    struct Case {
        const char* what;
        uint32_t offset;  // in the newest root's entry: hash, or parent
        bool older;
    } cases[] = {
        {"hash", 12, true},
        {"parent", 33, false},
    };
    const FakeDisk::Sectors good = disk.sectors;
    for (const Case& c : cases) {
        disk.sectors = good;
        flip(kBase + kJournalSector, 20, 0);  // the journal's digest
        const uint32_t at = newest * 36 + c.offset;
        flip(kBase + kHistorySector + at / 512, at % 512, 5);
        const uint64_t writes = disk.writes;
        EXPECT_EQ(mount_as(MountUse::write), std::string(kMounted) + kDamaged + (c.older ? kOlder : "")) << c.what;
        EXPECT_EQ(card_volume().older_root, c.older) << c.what;
        EXPECT_EQ(card_volume().history.root_count, c.older ? newest : newest + 1) << c.what;
        std::vector<uint8_t> got;
        EXPECT_EQ(read_file_checked("home/vesk/Music/long.bin", got), c.older ? ReadStatus::read_error : ReadStatus::read)
            << c.what;
        EXPECT_EQ(read_text("home/vesk/Documents/mine.txt"), "my own words\n") << c.what;
        EXPECT_EQ(read_file_checked("home/vesk/never.txt", got), c.older ? ReadStatus::read_error : ReadStatus::not_found);
        EXPECT_EQ(read_file_checked("home/vesk/Music", got), ReadStatus::not_found) << c.what;  // a folder
        expect_kept(c.what);
        EXPECT_EQ(disk.writes, writes) << c.what;
    }
    disk.sectors = good;
    EXPECT_EQ(mount_as(MountUse::write), kMounted);
    EXPECT_FALSE(card_volume().damaged);
    EXPECT_TRUE(write_text("home/vesk/after.txt", "writable again"));
}

// A commit cut after its journal was complete: a look reads the new state without
// finishing it on the card; a mount that may write finishes it.
TEST_F(DamageTest, LookTakesAnUnfinishedCommitInMemoryOnly) {
    const FakeDisk::Sectors before = disk.sectors;
    const uint64_t start = disk.writes;
    ASSERT_TRUE(write_text("home/vesk/Documents/cut.txt", "cut short"));
    // The journal's head is written pending, then applied, by the folder's commit and
    // then by the file's: from the file's pending head on, its commit is on the card.
    std::vector<uint64_t> heads;
    for (uint64_t i = start; i < disk.written.size(); i++)
        if (disk.written[i] == kBase + kJournalSector) heads.push_back(i - start);
    ASSERT_EQ(heads.size(), 4u);
    const uint64_t head_write = heads[2];
    disk.sectors = before;
    storage_forget();
    storage_mount();
    host_console_take();
    disk.cut_after(head_write + 1, FakeDisk::Tear::dropped);
    write_text("home/vesk/Documents/cut.txt", "cut short");
    disk.power_on();

    const FakeDisk::Sectors cut = disk.sectors;
    const uint64_t writes = disk.writes;
    EXPECT_EQ(mount_as(MountUse::look), kMounted);
    EXPECT_EQ(read_text("home/vesk/Documents/cut.txt"), "cut short");
    EXPECT_EQ(write_file(card_volume(), "x.txt", nullptr, 0), Status::read_only);
    EXPECT_EQ(disk.writes, writes);
    EXPECT_EQ(disk.sectors, cut);
    EXPECT_EQ(mount_as(MountUse::write), kMounted);
    EXPECT_GT(disk.writes, writes);
    EXPECT_EQ(read_text("home/vesk/Documents/cut.txt"), "cut short");
    EXPECT_TRUE(write_text("home/vesk/after.txt", "on we go"));
}

// A mount that finds nothing wrong, then a read that meets damage (a file's block, a
// chunk of a big file, its folder, its index entry): from that read on the card is
// read-only, said once, and no write changes a byte of it.
TEST_F(DamageTest, DamageFoundByAReadTurnsTheCardReadOnly) {
    const std::string mine = "home/vesk/Documents/mine.txt", music = "home/vesk/Music/long.bin";
    const int mine_at = position_of("home/vesk/Documents", "mine.txt");
    const int music_at = position_of("home/vesk", "Music");
    const int chunk_at = first_chunk();
    ASSERT_GE(mine_at, 0);
    ASSERT_GE(music_at, 0);
    ASSERT_GE(chunk_at, 0);
    const uint32_t entry_byte = static_cast<uint32_t>(mine_at % kIndexPerBlock) * kIndexEntrySize + 5;
    struct Case {
        const char* what;
        std::string file;
        uint32_t sector, byte;
    } cases[] = {
        {"the file's block", mine, block_sector(mine_at), 3},
        {"a chunk of a big file", music, block_sector(chunk_at), 100},
        {"its folder's block", music, block_sector(music_at), 60},  // a folder the mount does not read
        {"its index entry", mine,
         kBase + kIndexSector + 8 * (static_cast<uint32_t>(mine_at) / kIndexPerBlock) + entry_byte / 512, entry_byte % 512},
    };
    const FakeDisk::Sectors good = disk.sectors;
    for (const Case& c : cases) {
        disk.sectors = good;
        flip(c.sector, c.byte, 2);
        // The journal holds the last commit's table sectors: without it the mount cannot
        // see a changed index entry, and the read is the first to meet it.
        flip(kBase + kJournalSector, 20, 0);
        ASSERT_EQ(mount_as(MountUse::write), kMounted) << c.what;
        ASSERT_FALSE(card_volume().damaged) << c.what;
        const FakeDisk::Sectors before = disk.sectors;
        const uint64_t writes = disk.writes;
        std::vector<uint8_t> got;
        EXPECT_EQ(read_file_checked(c.file, got), ReadStatus::read_error) << c.what;
        EXPECT_EQ(host_console_take(), kDamaged) << c.what;
        EXPECT_EQ(read_file_checked(c.file, got), ReadStatus::read_error) << c.what;
        EXPECT_EQ(host_console_take(), "") << c.what;  // said once
        EXPECT_EQ(write_file(card_volume(), "home/vesk/Documents/new.txt", nullptr, 0), Status::card_damaged) << c.what;
        EXPECT_EQ(write_file(card_volume(), c.file, nullptr, 0), Status::card_damaged) << c.what;
        EXPECT_EQ(make_folder(card_volume(), "more"), Status::card_damaged) << c.what;
        expect_kept(c.what);
        EXPECT_EQ(disk.writes, writes) << c.what;
        EXPECT_EQ(disk.sectors, before) << c.what;
    }
    // The next mount finds the card as it was, and a card that reads well takes writes.
    disk.sectors = good;
    EXPECT_EQ(mount_as(MountUse::write), kMounted);
    EXPECT_TRUE(write_text("home/vesk/after.txt", "writable again"));
}

// A card image cut short (a 128 MiB card copied onto 64 MiB): the veskfs on it mounts
// read-only, says so, and what lies within the card reads. A cut through the data loses
// the roots written past it: their files are named damaged, never missing.
TEST_F(DamageTest, CardCutShortReadsWhatLiesWithin) {
    const uint32_t area_end = kBase + kFsAreaSectors;
    const std::string cut_line = "storage: the card is smaller than the veskfs on it (the card ends at sector ";
    const std::string read_only = ", veskfs at " + std::to_string(area_end) +
                                  ") -- veskfs is read-only, nothing is written to it\n";
    struct Case {
        const char* what;
        uint32_t sectors;
        bool long_lost;
    } cases[] = {
        {"the journal cut off", kBase + kJournalSector + 1, false},
        {"cut at the data's end", block_sector(static_cast<int>(card_volume().index.object_count - 1)) + 8, false},
        {"cut through the last file's chunks", block_sector(first_chunk()) + 8, true},
    };
    const FakeDisk::Sectors good = disk.sectors;
    for (const Case& c : cases) {
        disk.sectors = good;
        disk.cut_to(c.sectors);
        const uint64_t writes = disk.writes;
        EXPECT_EQ(mount_as(MountUse::write),
                  kMounted + cut_line + std::to_string(c.sectors) + read_only + (c.long_lost ? kOlder : ""))
            << c.what;
        EXPECT_TRUE(card_volume().damaged) << c.what;
        EXPECT_EQ(read_text("home/vesk/Documents/mine.txt"), "my own words\n") << c.what;
        std::vector<uint8_t> got;
        EXPECT_EQ(read_file_checked("home/vesk/Music/long.bin", got), c.long_lost ? ReadStatus::read_error : ReadStatus::read)
            << c.what;
        expect_kept(c.what);
        EXPECT_EQ(write_file(card_volume(), "home/vesk/Documents/new.txt", nullptr, 0), Status::card_damaged) << c.what;
        EXPECT_EQ(host_console_take(), "") << c.what;
        EXPECT_EQ(disk.writes, writes) << c.what;
        EXPECT_EQ(disk.sectors, good) << c.what;
    }
    // Too short to hold even the tables: no room, as before, and nothing formatted.
    disk.cut_to(kBase + kDataSector - 1);
    const uint64_t writes = disk.writes;
    EXPECT_EQ(mount_as(MountUse::write), "  sd: not enough room after the partitions for veskfs\n");
    EXPECT_FALSE(card_volume().mounted);
    EXPECT_EQ(disk.writes, writes);
}

// A look at a blank area formats nothing.
TEST_F(DamageTest, LookAtABlankAreaWritesNothing) {
    FakeDisk blank{kCardSectors};
    blank.sectors[0] = disk.sectors[0];
    EXPECT_EQ(mount_as(MountUse::look), "storage: no veskfs on the card yet\n");
    EXPECT_FALSE(card_volume().mounted);
    EXPECT_EQ(blank.writes, 0u);
}

}  // namespace
