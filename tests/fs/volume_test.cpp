#include <memory>

#include "fake_disk.h"
#include "fs_fixture.h"
#include "image_disk.h"

using namespace board;

namespace {

// A volume on an image file of its own, formatted at sector 0.
struct OpenImage {
    ImageDisk disk{kFsAreaSectors};
    std::unique_ptr<Volume> volume = std::make_unique<Volume>();

    Status mount_or_format() {
        Status s = mount(*volume, disk, 0);
        return s == Status::blank ? format(*volume, disk, 0) : s;
    }
    Status put(const std::string& path, const std::vector<uint8_t>& data) {
        return write_file(*volume, path, data.data(), data.size());
    }
};

std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(i * 31 + seed + i / 4096);
    return v;
}

// Copies every file of `from`'s folder into the same path of `to`, in folder order.
void copy_tree(Volume& from, Volume& to, const std::string& folder) {
    FolderListing listing;
    read_dir_at(from, listing, folder);
    ASSERT_EQ(listing.status, ListStatus::read) << folder;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        std::string path = (folder.empty() ? "" : folder + "/") + std::string(reinterpret_cast<const char*>(e.name), e.name_len);
        if (e.is_folder) {
            ASSERT_EQ(make_folder(to, path), Status::ok) << path;
            copy_tree(from, to, path);
            continue;
        }
        auto data = read_file_fs(from, path);
        ASSERT_TRUE(data) << path;
        ASSERT_EQ(write_file(to, path, data->data(), data->size()), Status::ok) << path;
    }
}

// Two image files mounted side by side, each its own volume: files copied from one to
// the other read back the same, on both, after both are mounted again; neither volume
// nor the card's sees the other's writes.
TEST(Volume, TwoImagesSideBySide) {
    board::host_console_echo(false);
    storage_forget();
    OpenImage a, b;
    ASSERT_EQ(a.mount_or_format(), Status::ok);
    ASSERT_EQ(b.mount_or_format(), Status::ok);
    ASSERT_EQ(a.put("notes/today.txt", bytes("written on a")), Status::ok);
    ASSERT_EQ(a.put("media/big.bin", pattern(600000, 1)), Status::ok);  // two levels of chunks
    ASSERT_EQ(a.put("media/mid.bin", pattern(10000, 2)), Status::ok);
    ASSERT_EQ(make_folder(*a.volume, "empty/inside"), Status::ok);
    ASSERT_EQ(b.put("only-on-b.txt", bytes("b's own")), Status::ok);

    copy_tree(*a.volume, *b.volume, "");
    const std::string tree_a = fs_tree_text(*a.volume, "");
    EXPECT_NE(tree_a.find("media/big.bin 600000 "), std::string::npos);
    const std::string tree_b = fs_tree_text(*b.volume, "");
    ASSERT_EQ(tree_b.rfind("only-on-b.txt 7 ", 0), 0u) << tree_b;
    EXPECT_EQ(tree_b.substr(tree_b.find('\n') + 1), tree_a);
    EXPECT_EQ(lookup_path(*a.volume, "only-on-b.txt"), PathKind::none);
    EXPECT_FALSE(card_volume().mounted);

    // Both again from their images alone.
    for (OpenImage* image : {&a, &b}) {
        image->volume = std::make_unique<Volume>();
        ASSERT_EQ(mount(*image->volume, image->disk, 0), Status::ok);
    }
    EXPECT_EQ(fs_tree_text(*a.volume, ""), tree_a);
    EXPECT_EQ(read_file_fs(*b.volume, "media/big.bin"), pattern(600000, 1));
    EXPECT_EQ(read_file_fs(*b.volume, "only-on-b.txt"), bytes("b's own"));
    EXPECT_EQ(fs_tree_text(*b.volume, ""), tree_b);
}

// Why a write is not taken, in one answer.
TEST(Volume, WritesAnswerWhy) {
    OpenImage image;
    const uint8_t x[] = "x";
    EXPECT_EQ(write_file(*image.volume, "a.txt", x, 1), Status::not_mounted);
    EXPECT_EQ(put_object(*image.volume, x, 1).status, Status::not_mounted);
    EXPECT_EQ(mount(*image.volume, image.disk, 0), Status::blank);
    ASSERT_EQ(format(*image.volume, image.disk, 0), Status::ok);
    ASSERT_EQ(write_file(*image.volume, "a.txt", x, 1), Status::ok);
    struct Case {
        const char* path;
        Status status;
    } cases[] = {
        {"a.txt/inner", Status::refused},  // a file on the way
        {"b/../c", Status::refused},       // not a normal path
        {"", Status::refused},
    };
    for (const Case& c : cases) EXPECT_EQ(write_file(*image.volume, c.path, x, 1), c.status) << c.path;
    EXPECT_EQ(make_folder(*image.volume, "a.txt"), Status::refused);  // a folder never replaces a file
    EXPECT_EQ(read_file_fs(*image.volume, "a.txt"), bytes("x"));
}

// A commit whose table writes fail leaves the card's tables unknown until a mount reads
// them again: the volume refuses every write with that status (touching no sector) but
// goes on reading; mounted again, it takes writes.
class RefusalTest : public CardTest {
protected:
    FakeDisk disk{kCardSectors};
    void SetUp() override {
        CardTest::SetUp();
        disk.sectors[0] = host_sdcard_snapshot()[0];
    }
};

TEST_F(RefusalTest, FailedCommitRefusesWritesUntilMountedAgain) {
    mount_blank();
    ASSERT_TRUE(write_text("keep/a.txt", "kept"));
    // Learn which write of the next one opens its commit's journal.
    const FakeDisk::Sectors before = disk.sectors;
    const size_t start = disk.written.size();
    ASSERT_TRUE(write_text("keep/b.txt", "second"));
    size_t journal = start;
    while (journal < disk.written.size() && disk.written[journal] < kBase + kJournalSector) journal++;
    ASSERT_LT(journal, disk.written.size());
    disk.sectors = before;
    remount();

    disk.fail_write(journal - start + 1, 2);  // the journal's first sector, and its retry
    Volume& v = card_volume();
    const uint8_t text[] = "second";
    EXPECT_EQ(write_file(v, "keep/b.txt", text, 6), Status::io_error);
    uint64_t writes = disk.writes;
    const uint8_t other[] = "other";
    EXPECT_EQ(write_file(v, "keep/c.txt", other, 5), Status::io_error);
    EXPECT_EQ(put_object(v, other, 5).status, Status::io_error);
    EXPECT_EQ(make_folder(v, "new"), Status::io_error);
    EXPECT_EQ(disk.writes, writes);
    EXPECT_EQ(read_text("keep/a.txt"), "kept");
    EXPECT_EQ(lookup_path("keep/b.txt"), PathKind::none);

    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_TRUE(write_text("keep/c.txt", "other"));
    EXPECT_EQ(read_text("keep/a.txt"), "kept");
    EXPECT_EQ(read_text("keep/c.txt"), "other");
}

}  // namespace
