#include <functional>
#include <map>

#include "fake_disk.h"
#include "fs_fixture.h"


namespace {

// Power is lost after every single sector write of a commit in turn. After each cut the
// card mounts, every file committed before reads back intact, the file being written
// is either all old or all new, and the card takes further writes.
class CrashTest : public CardTest {
protected:
    std::map<std::string, std::string> committed;
    FakeDisk disk{kCardSectors};

    void SetUp() override {
        CardTest::SetUp();
        disk.sectors[0] = host_sdcard_snapshot()[0];  // the empty partition table
    }

    void commit(const std::string& path, const std::string& text) {
        ASSERT_TRUE(write_text(path, text)) << path;
        committed[path] = text;
    }

    void expect_committed(const std::string& skip, const std::string& when) {
        for (const auto& [path, text] : committed)
            if (path != skip) {
                EXPECT_EQ(read_text(path), text) << path << " " << when;
            }
    }

    void cut_every_write(const std::string& path, const std::string& text) {
        const std::string old = committed.count(path) ? committed[path] : "<none>";
        const FakeDisk::Sectors before = disk.sectors;
        const uint64_t start = disk.writes;
        ASSERT_TRUE(write_text(path, text));
        const uint64_t writes = disk.writes - start;
        ASSERT_GT(writes, 20u);
        for (uint64_t cut = 0; cut < writes; cut++) {
            std::string when = "cut after " + std::to_string(cut) + " of " + std::to_string(writes) + " writes";
            disk.sectors = before;
            remount();
            disk.cut_after(cut, FakeDisk::Tear::dropped);
            write_text(path, text);
            disk.power_on();
            ASSERT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n") << when;
            expect_committed(path, when);
            std::string now = read_text(path);
            EXPECT_TRUE(now == old || now == text) << when << ": " << now.substr(0, 40);
            // The card goes on: a new commit does not disturb what was there.
            ASSERT_TRUE(write_text("after/crash.txt", when)) << when;
            remount();
            EXPECT_EQ(read_text("after/crash.txt"), when);
            expect_committed(path, when);
            if (HasFailure()) return;
        }
        disk.sectors = before;
        remount();
    }
};

TEST_F(CrashTest, NewFileInNewFolders) {
    mount_blank();
    commit("keep/a.txt", "first file");
    commit("keep/big.bin", std::string(9000, 'b') + "end");
    committed["home/vesk/Documents/Welcome.txt"] = read_text("home/vesk/Documents/Welcome.txt");
    cut_every_write("new/deeper/c.txt", std::string(5000, 'c'));
}

TEST_F(CrashTest, OverwriteExistingFile) {
    mount_blank();
    commit("keep/a.txt", "first file");
    commit("keep/b.txt", "second file");
    cut_every_write("keep/a.txt", "replacement of the first file");
}

}  // namespace
