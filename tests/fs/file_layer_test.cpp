// The runtime's file layer on a mounted card (kept apart from the veskfs fixture: the two
// layers each have their own FolderListing).
#include <gtest/gtest.h>

#include "board/sdcard.h"
#include "fs/current_users.h"
#include "fs/fs_read.h"
#include "fs/mbr.h"
#include "fs/storage_mount.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"
#include "runtime/files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;

using namespace veskfs;

// The card's folder listing and the file layer's are different types under one name.
static_assert(!std::is_same_v<veskfs::FolderListing, runtime::FolderListing>);

namespace {

TEST(FileLayer, ReadsAndListsThroughTheMountedCard) {
    host_console_echo(false);
    host_sdcard_attach_memory(2048 + kFsAreaSectors);
    HostCardSectors mbr;
    mbr[0].fill(0);
    mbr[0][510] = 0x55;
    mbr[0][511] = 0xAA;
    host_sdcard_restore(mbr);
    storage_forget();
    EXPECT_EQ(fs_home(), "home/vesk");
    storage_mount();
    host_console_take();
    EXPECT_EQ(fs_user_name(0), "vesk");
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

}  // namespace
