#include <functional>
#include <map>

#include "fake_disk.h"
#include "fs/commit_journal.h"
#include "fs/default_files.h"
#include "fs_fixture.h"

using namespace board;

namespace {

using Tear = FakeDisk::Tear;
constexpr Tear kTears[] = {Tear::dropped, Tear::zeroed, Tear::ones, Tear::half_new};
const char* tear_name(Tear t) {
    switch (t) {
    case Tear::dropped: return "dropped";
    case Tear::zeroed: return "zeroed";
    case Tear::ones: return "all ones";
    case Tear::half_new: return "half new";
    }
    return "";
}

// Power is lost before every single sector write of an operation in turn, and the write
// it interrupts is dropped, zeroed, all ones or half new. After each cut the card
// mounts, every file and folder committed before reads back intact (the default ones
// too), what the operation was changing is either all old or all new, and the card
// takes further writes.
class CrashTest : public CardTest {
protected:
    std::map<std::string, std::string> committed;  // file path -> content
    std::vector<std::string> folders;
    FakeDisk disk{kCardSectors};

    void SetUp() override {
        CardTest::SetUp();
        disk.sectors[0] = host_sdcard_snapshot()[0];  // the empty partition table
    }

    void commit(const std::string& path, const std::string& text) {
        ASSERT_TRUE(write_text(path, text)) << path;
        committed[path] = text;
    }

    void mount_with_defaults() {
        mount_blank();
        for (const DefaultFile& f : default_files()) committed[std::string("home/vesk/") + f.path] = f.content;
        for (const char* f : kDefaultFolders) folders.push_back(std::string("home/vesk/") + f);
    }

    void expect_committed(const std::string& skip, const std::string& when) {
        for (const auto& [path, text] : committed)
            if (path != skip) {
                EXPECT_EQ(read_text(path), text) << path << " " << when;
            }
        for (const std::string& f : folders) EXPECT_EQ(lookup_path(f), PathKind::folder) << f << " " << when;
    }

    // A torn write matters only where sectors are rewritten in place: the tables and the
    // journal. Elsewhere (new data blocks) it is the same as a dropped one.
    static bool rewritten_in_place(uint32_t sector) {
        uint32_t at = sector - kBase;
        return sector >= kBase && (at < kHeaderSectors || at >= kJournalSector);
    }

    // Runs `op` once to learn its writes, then from the same card again with each cut.
    // `after` checks the operation's own result once the card is mounted again.
    void cut_everywhere(const std::function<void()>& op, const std::function<void(const std::string&)>& after,
                        const std::string& skip, bool first_mount = false) {
        const FakeDisk::Sectors before = disk.sectors;
        const size_t start = disk.written.size();
        op();
        const std::vector<uint32_t> sectors(disk.written.begin() + static_cast<long>(start), disk.written.end());
        ASSERT_GT(sectors.size(), 2u);
        for (Tear tear : kTears)
            for (uint64_t cut = 0; cut < sectors.size(); cut++) {
                // New data blocks are all alike: every seventh cut among them is enough.
                if (!rewritten_in_place(sectors[cut]) && (tear != Tear::dropped || cut % 7 != 0)) continue;
                std::string when = std::string(tear_name(tear)) + " write " + std::to_string(cut) + " of " +
                                   std::to_string(sectors.size());
                disk.sectors = before;
                if (!first_mount) remount();
                disk.cut_after(cut, tear);
                op();
                disk.power_on();
                std::string said = remount();
                if (first_mount) {
                    EXPECT_TRUE(said == "storage: veskfs mounted (sector 2048)\n" ||
                                said == "storage: formatted veskfs after the partitions (sector 2048)\n")
                        << when << ": " << said;
                } else {
                    ASSERT_EQ(said, "storage: veskfs mounted (sector 2048)\n") << when;
                }
                expect_committed(skip, when);
                after(when);
                // The card goes on: a new commit does not disturb what was there.
                ASSERT_TRUE(write_text("after/crash.txt", when)) << when;
                remount();
                EXPECT_EQ(read_text("after/crash.txt"), when);
                expect_committed(skip, when);
                if (HasFailure()) return;
            }
        disk.sectors = before;
        remount();
    }

    void cut_file_write(const std::string& path, const std::string& text) {
        const std::string old = committed.count(path) ? committed[path] : "<none>";
        cut_everywhere([&] { write_text(path, text); },
                       [&](const std::string& when) {
                           std::string now = read_text(path);
                           EXPECT_TRUE(now == old || now == text) << when << ": " << now.substr(0, 40);
                       },
                       path);
    }
};

TEST_F(CrashTest, NewFileInNewFolders) {
    mount_with_defaults();
    commit("keep/a.txt", "first file");
    commit("keep/big.bin", std::string(9000, 'b') + "end");
    cut_file_write("new/deeper/c.txt", std::string(5000, 'c'));
}

TEST_F(CrashTest, OverwriteExistingFile) {
    mount_with_defaults();
    commit("keep/a.txt", "first file");
    commit("keep/b.txt", "second file");
    cut_file_write("keep/a.txt", "replacement of the first file");
}

TEST_F(CrashTest, ChunkedFile) {
    mount_with_defaults();
    commit("keep/a.txt", "first file");
    std::string big(600000, '\0');
    for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<char>(i * 31 + i / 4096);
    cut_file_write("media/big.bin", big);
}

TEST_F(CrashTest, MakeFolder) {
    mount_with_defaults();
    commit("keep/a.txt", "first file");
    auto mkdir = [] {
        ObjectResult empty = put_object(nullptr, 0);
        ASSERT_TRUE(empty.ok());
        update_tree("keep/made/inner", new_entry(1, empty.hash, kFolderMode), true);
    };
    cut_everywhere(mkdir,
                   [](const std::string& when) {
                       PathKind now = lookup_path("keep/made/inner");
                       EXPECT_TRUE(now == PathKind::folder || now == PathKind::none) << when;
                   },
                   "");
}

// The first mount formats the card and writes the default home; cut anywhere, the next
// mount ends with the whole default home, on a card that was zeros or all ones.
TEST_F(CrashTest, FirstMount) {
    for (uint8_t fill : {0x00, 0xFF}) {
        disk.sectors = {{0, disk.sectors[0]}};
        for (uint32_t s = 0; s < kHeaderSectors; s++) disk.sectors[kBase + s].fill(fill);
        for (uint32_t s = 0; s < 16; s++) disk.sectors[kBase + kJournalSector + s].fill(fill);
        committed.clear();
        folders.clear();
        cut_everywhere([] {
                           storage_forget();
                           storage_mount();
                       },
                       [this](const std::string& when) {
                           for (const DefaultFile& f : default_files())
                               EXPECT_EQ(read_text(std::string("home/vesk/") + f.path), f.content) << when;
                           for (const char* f : kDefaultFolders)
                               EXPECT_EQ(lookup_path(std::string("home/vesk/") + f), PathKind::folder) << when;
                       },
                       "", true);
        if (HasFailure()) return;
    }
}

}  // namespace
