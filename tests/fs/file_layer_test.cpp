// The runtime's file layer on a mounted card (kept apart from the veskfs fixture: the two
// layers each have their own FolderListing).
#include <gtest/gtest.h>

#include "board/sdcard.h"
#include "fs/current_users.h"
#include "fs/fs_read.h"
#include "fs/mbr.h"
#include "fs/storage_mount.h"
#include "fs/volume.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"
#include "kernel/kernel_init.h"
#include "runtime/builtins.h"
#include "runtime/files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;

using namespace veskfs;

// The card's folder listing and the file layer's are different types under one name.
static_assert(!std::is_same_v<veskfs::FolderListing, runtime::FolderListing>);

namespace {

// A blank card with an MBR and nothing mounted yet.
void attach_blank_card() {
    host_console_echo(false);
    host_sdcard_attach_memory(2048 + kFsAreaSectors);
    HostCardSectors mbr;
    mbr[0].fill(0);
    mbr[0][510] = 0x55;
    mbr[0][511] = 0xAA;
    host_sdcard_restore(mbr);
    storage_forget();
}

TEST(FileLayer, ReadsAndListsThroughTheMountedCard) {
    attach_blank_card();
    EXPECT_EQ(fs_home(), "home/vesk");
    storage_mount();
    host_console_take();
    EXPECT_EQ(fs_user_name(card_volume(), 0), "vesk");
    EXPECT_EQ(fs_home(), "home/vesk");

    auto welcome = read_file("Documents/Welcome.txt");  // relative to the home folder
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->size(), 350u);
    EXPECT_TRUE(fs_is_dir("home/vesk/Scripts"));
    EXPECT_TRUE(file_exists("home/vesk/Scripts/fib.vesk"));

    runtime::FolderListing scripts = list_dir("home/vesk/Scripts");
    bool found = false;
    for (const ListingEntry& e : scripts)
        if (e.name == "fib.vesk") found = e.size == 474 && !e.is_folder;
    EXPECT_TRUE(found);

    EXPECT_TRUE(fs_mkdir("home/vesk/Projects"));
    EXPECT_TRUE(fs_is_dir("home/vesk/Projects"));
    EXPECT_FALSE(fs_mkdir("home/vesk/Scripts/fib.vesk"));  // a file stays a file
    EXPECT_TRUE(file_exists("home/vesk/Scripts/fib.vesk"));
    EXPECT_FALSE(fs_is_dir("home/vesk/Scripts/fib.vesk"));

    host_sdcard_detach();
    storage_forget();
}

// Big files keep their size inside a chunk index: a listing shows it next to plain
// small files, whatever the content looks like.
TEST(FileLayer, ListsChunkedFilesWithTheirSize) {
    attach_blank_card();
    storage_mount();
    host_console_take();
    struct File {
        const char* name;
        std::string bytes;
    } files[] = {
        {"e.txt", ""},
        {"B.txt", "x"},
        {"tag.bin", std::string("VBIG\x05\0\0\0", 8)},  // looks like an index: stored wrapped
        {"full.bin", std::string(4096, 'f')},
        {"one.bin", std::string(4097, 'o')},          // one level of chunks
        {"two.bin", std::string(600000, 't')},        // two levels
        {"c.png", "small"},
    };
    for (File& f : files) {
        for (size_t i = 4093; i < f.bytes.size(); i += 4093) f.bytes[i] = static_cast<char>(i / 4093);
        ASSERT_EQ(file_write(std::string("p/") + f.name, f.bytes), Status::ok) << f.name;
    }
    ASSERT_TRUE(fs_mkdir("p/sub"));
    runtime::FolderListing listing = list_dir("p");
    std::string seen;
    for (const ListingEntry& e : listing)
        seen += e.name + (e.is_folder ? "/" : " " + std::to_string(e.size)) + "\n";
    EXPECT_EQ(seen,
              "sub/\nB.txt 1\nc.png 5\ne.txt 0\nfull.bin 4096\none.bin 4097\ntag.bin 8\ntwo.bin 600000\n");
    for (const File& f : files) {
        auto back = read_file(std::string("p/") + f.name);
        ASSERT_TRUE(back) << f.name;
        EXPECT_TRUE(std::string(back->begin(), back->end()) == f.bytes) << f.name;
    }
    host_sdcard_detach();
    storage_forget();
}

// One byte flipped in a file's block: the file builtins still answer what they always
// do for a file they cannot read, and the console says the card is damaged there; a
// missing file says nothing. From the read on the card is read-only, said once: a write
// says why it was refused, and a listing names the file damaged.
TEST(FileLayer, DamageIsNamedOnTheConsole) {
    attach_blank_card();
    storage_mount();
    ASSERT_EQ(file_write("home/vesk/Documents/a.txt", "hello, card"), Status::ok);
    veskfs::FolderListing docs;
    read_dir_at(card_volume(), docs, "home/vesk/Documents");
    ASSERT_EQ(docs.status, ListStatus::read);
    int at = find_entry(docs.entries, docs.count, "a.txt", false);
    ASSERT_GE(at, 0);
    HostCardSectors card = host_sdcard_snapshot();
    Volume& v = card_volume();
    card[data_block_sector(v, v.index.entries[find_object(v, docs.entries[at].hash)].block)][0] ^= 1;
    host_sdcard_restore(card);
    kernel::kernel_ensure_init();
    host_console_take();

    auto call = [](const char* name, const std::string& arg) {
        Value a = make_string(arg);
        return builtin_call(name, strlen(name), &a, 1);
    };
    EXPECT_EQ(string_bytes(call("read_file", "Documents/a.txt")), "");
    EXPECT_EQ(host_console_take(),
              "storage: the card is damaged -- veskfs is read-only, nothing is written to it\n"
              "damaged: Documents/a.txt\n");
    EXPECT_TRUE(file_damaged("home/vesk/Documents/a.txt"));
    EXPECT_EQ(string_bytes(call("read_file", "Documents/a.txt")), "");
    EXPECT_EQ(host_console_take(), "damaged: Documents/a.txt\n");
    EXPECT_EQ(string_bytes(call("read_file", "Documents/none.txt")), "");
    EXPECT_EQ(host_console_take(), "");
    EXPECT_FALSE(file_damaged("Documents/none.txt"));

    Value write_args[2] = {make_string("Documents/b.txt"), make_string("new words")};
    EXPECT_TRUE(builtin_call("write_file", 10, write_args, 2).is_false());
    EXPECT_EQ(host_console_take(), "not written: Documents/b.txt -- the card is damaged and mounted read-only\n");
    std::string listed;
    for (const ListingEntry& e : list_dir("Documents"))
        listed += e.name + (e.damaged ? " damaged" : " " + std::to_string(e.size)) + "\n";
    EXPECT_EQ(listed, "a.txt damaged\nWelcome.txt 350\n");
    EXPECT_EQ(host_sdcard_snapshot(), card);  // nothing written after the damage was found
}

}  // namespace
