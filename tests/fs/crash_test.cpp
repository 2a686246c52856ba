#include <functional>
#include <map>

#include "fs_fixture.h"

namespace {

// Power is lost after every single sector write of a commit in turn. After each cut the
// card mounts, every file committed before reads back intact, the file being written
// is either all old or all new, and the card takes further writes.
class CrashTest : public CardTest {
protected:
    std::map<std::string, std::string> committed;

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
        const HostCardSectors before = host_sdcard_snapshot();
        host_sdcard_reset_stats();
        ASSERT_TRUE(write_text(path, text));
        const uint64_t writes = host_sdcard_stats().writes;
        ASSERT_GT(writes, 20u);
        for (uint64_t cut = 0; cut < writes; cut++) {
            std::string when = "cut after " + std::to_string(cut) + " of " + std::to_string(writes) + " writes";
            host_sdcard_restore(before);
            remount();
            host_sdcard_cut_writes_after(static_cast<int64_t>(cut));
            write_text(path, text);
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
        host_sdcard_restore(before);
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
