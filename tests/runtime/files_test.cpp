/*
 * Checks path handling, the table of embedded files and the way file access merges that table with
 * a card. Rows added to the table outlast the test that adds them, so the tests work under
 * separate folder names. Card tests install a set of function pointers backed by in-memory maps
 * and remove it afterwards. Listings are turned into short strings so that order, kind and size
 * are compared at once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "runtime/files_card.h"
#include "runtime/paths.h"

using namespace base;
using namespace runtime;

namespace {

std::span<const uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> names(const FolderListing& l) {
    std::vector<std::string> out;
    for (auto& e : l) out.push_back(e.name + (e.is_folder ? "/" : ":" + std::to_string(e.size)));
    return out;
}

// A mounted card held in memory: paths of files and folders, and their bytes.
struct FakeCard {
    // Static because CardOps holds plain function pointers, which carry no object; the maps
    // therefore outlive a test and SetUp must empty them.
    static inline std::map<std::string, std::string> files;
    static inline std::map<std::string, std::vector<CardDirEntry>> folders;
    static inline std::vector<std::string> dirs_read;

    static bool mounted() { return true; }
    static veskfs::PathKind lookup(std::string_view p) {
        if (files.count(std::string(p))) return veskfs::PathKind::file;
        return folders.count(std::string(p)) ? veskfs::PathKind::folder : veskfs::PathKind::none;
    }
    static std::optional<std::vector<uint8_t>> read(std::string_view p) {
        auto it = files.find(std::string(p));
        if (it == files.end()) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    // The path is noted before the lookup, so reads that fail are recorded too.
    static bool read_dir(std::string_view p, std::vector<CardDirEntry>& out) {
        dirs_read.emplace_back(p);
        auto it = folders.find(std::string(p));
        if (it == folders.end()) return false;
        out = it->second;
        return true;
    }
    static bool head(std::string_view p, uint64_t& length, std::vector<uint8_t>& h) {
        auto it = files.find(std::string(p));
        if (it == files.end()) return false;
        length = it->second.size();
        h.assign(it->second.begin(), it->second.end());
        return true;
    }
    static bool mkdir(std::string_view p) {
        folders[std::string(p)];
        return true;
    }
    static veskfs::Status write(std::string_view p, const uint8_t* data, size_t len) {
        files[std::string(p)] = std::string(reinterpret_cast<const char*>(data), len);
        return veskfs::Status::ok;
    }
};
// The initialiser goes by position, so the functions must stay in the field order of CardOps; the
// last two slots are left null.
const CardOps fake_card{FakeCard::mounted, FakeCard::lookup, FakeCard::read, FakeCard::read_dir,
                        FakeCard::head, FakeCard::mkdir, FakeCard::write, nullptr, nullptr};

struct WithCard : ::testing::Test {
    void SetUp() override {
        FakeCard::files.clear();
        FakeCard::folders.clear();
        FakeCard::dirs_read.clear();
        card_ops_install(&fake_card);
    }
    void TearDown() override { card_ops_install(nullptr); }
};

TEST(Paths, SplitJoinParentAndChild) {
    // Empty and single-dot parts vanish and a double dot removes the part before it: ./a//b/../c/
    // goes a, a/b, a, a/c. At the root a double dot has nothing to remove and is dropped, so
    // ../../x is x.
    struct { const char* in; const char* out; } split[] = {
        {"./a//b/../c/", "a/c"}, {"../../x", "x"}, {"a\\b", "a/b"}, {"/", ""}, {"a/./b/..", "a"}, {"", ""},
    };
    for (auto& c : split) EXPECT_EQ(split_path(c.in), c.out) << c.in;

    // fs_join leaves exactly one slash at the seam, even when a side is empty. path_child below
    // also resolves dots, so ../c climbs out of a.
    EXPECT_EQ(fs_join("a/", "/b"), "a/b");
    EXPECT_EQ(fs_join("", "/b"), "/b");
    EXPECT_EQ(fs_join("a", ""), "a/");
    EXPECT_EQ(fs_join("//", "b"), "/b");
    EXPECT_EQ(fs_parent("a/b/c/"), "a/b");
    EXPECT_EQ(fs_parent("/a"), "");
    EXPECT_EQ(fs_parent("a"), "");
    EXPECT_EQ(path_child("", "./x/"), "x");
    EXPECT_EQ(path_child("a/b", ""), "a/b");
    EXPECT_EQ(path_child("a", "../c"), "c");
}

TEST(Paths, ResolveAtBootWithoutCardOrCurrentFolder) {
    embedded_add_builtin_assets();
    EXPECT_EQ(fs_home(), "home/vesk");
    // A name that already begins with a known root, such as assets or pkg-demo, stays as it is;
    // the others go below the home folder once their dots are resolved.
    struct { const char* in; const char* out; } cases[] = {
        {"", "home/vesk"},
        {"Documents", "home/vesk/Documents"},
        {"home/vesk/Documents", "home/vesk/Documents"},
        {"assets/font.ttf", "assets/font.ttf"},
        {"assets/fonts", "assets/fonts"},
        {"pkg-demo/main.vesk", "pkg-demo/main.vesk"},
        {"packages/x", "packages/x"},
        {"./notes/../todo.txt", "home/vesk/todo.txt"},
    };
    for (auto& c : cases) EXPECT_EQ(resolve_path(c.in), c.out) << c.in;

    fs_set_current_folder("pkg-game");
    EXPECT_EQ(fs_cwd(), "pkg-game");
    EXPECT_EQ(resolve_path("level.txt"), "pkg-game/level.txt");
    EXPECT_EQ(resolve_path("pkg-game/level.txt"), "pkg-game/level.txt");
    // The current folder is global state; leaving it set would make later tests resolve names
    // below pkg-game.
    fs_set_current_folder(std::nullopt);
}

TEST(EmbeddedFiles, LookupMatchesBackslashesDotSlashAndFirstRow) {
    embedded_add("t1/dir/a.txt", bytes_of("first"));
    embedded_add("t1/dir/a.txt", bytes_of("second"));
    embedded_add_owned("t1/owned.bin", {1, 2, 3});
    auto hit = embedded_lookup("./././t1\\dir\\a.txt");
    ASSERT_TRUE(hit);
    EXPECT_EQ(std::string(hit->begin(), hit->end()), "first");
    EXPECT_FALSE(embedded_lookup("t1/dir/a.tx"));
    EXPECT_FALSE(embedded_lookup("T1/dir/a.txt"));
    ASSERT_TRUE(embedded_lookup("t1/owned.bin"));
    EXPECT_EQ(embedded_lookup("t1/owned.bin")->size(), 3u);

    // Folders have no rows of their own: one exists when a row's path continues after it with a
    // slash. So t1/dir counts, while t1/di is merely the start of a name.
    EXPECT_TRUE(embedded_is_dir("t1/dir/"));
    EXPECT_TRUE(embedded_is_dir("./t1"));
    EXPECT_TRUE(embedded_is_dir(""));
    EXPECT_TRUE(embedded_is_dir("."));
    EXPECT_FALSE(embedded_is_dir("t1/di"));
    EXPECT_FALSE(embedded_is_dir("t1/dir/a.txt"));
}

// Numbered names keep the rows distinct while the count climbs to the limit. Further adds of
// either kind must then be dropped, leaving the count and the lookups unchanged.
TEST(EmbeddedFiles, TableHoldsAtMost4096Rows) {
    // In a child process: the full table would starve the other tests.
    EXPECT_EXIT(
        {
            while (embedded_count() < kEmbeddedFileLimit) embedded_add("fill/" + std::to_string(embedded_count()), {});
            embedded_add_owned("late.txt", {1});
            embedded_add("late2.txt", bytes_of("x"));
            std::exit(embedded_count() == kEmbeddedFileLimit && !embedded_lookup("late.txt") &&
                              !embedded_lookup("late2.txt")
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Files, BuiltinAssetsAreTheShippedFonts) {
    embedded_add_builtin_assets();
    embedded_add_builtin_assets();  // once only
    auto daemon = read_file("./assets/fonts/Daemon.otf");
    ASSERT_TRUE(daemon);
    // Opening at the end makes tellg return the size. The DejaVu font must be installed on the
    // machine running the test, since Daemon.otf is compared with it.
    std::ifstream f("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary | std::ios::ate);
    EXPECT_EQ(daemon->size(), static_cast<size_t>(f.tellg()));
    auto cjk = read_file("assets/font.ttf");
    ASSERT_TRUE(cjk);
    EXPECT_GT(cjk->size(), 1000000u);
    EXPECT_TRUE(file_exists("assets/fonts"));
    EXPECT_FALSE(fs_is_dir("assets/font.ttf"));
    EXPECT_TRUE(fs_is_dir(""));
    EXPECT_FALSE(file_exists("assets/nothing"));
    EXPECT_FALSE(fs_mkdir("home/vesk/New"));  // no card

    auto wall = embedded_wallpaper_bmp();
    // 54 header bytes plus 6,220,800 pixel bytes; a row is 5,760 bytes, a multiple of 4, so BMP
    // needs no padding. Byte 28 holds the bits per pixel.
    ASSERT_EQ(wall.size(), 54u + 1920u * 1080u * 3u);
    EXPECT_EQ(wall[0], 'B');
    EXPECT_EQ(wall[28], 24);
}

TEST(Files, TableListingIsUniqueFoldersFirstThenLowerCasedName) {
    for (const char* p : {"home/vesk/Scripts/hello.vesk", "home/vesk/Scripts/fib.vesk", "home/vesk/Music/.keep",
                          "home/vesk/Documents/.keep", "home/vesk/photos/.keep", "home/vesk/Zeta.txt",
                          "home/vesk/alpha.txt", "home/vesk/Éb.txt", "home/vesk/éa.txt", "home/vesk/Ä/.keep", "home/vesk/.hidden"})
        embedded_add(p, bytes_of("12345"));
    // Two rows in Scripts give one folder. Lower-casing reaches beyond ASCII, so éa sorts before
    // Éb, and both follow Zeta because their bytes are higher than z.
    EXPECT_EQ(names(list_dir("home/vesk")),
              (std::vector<std::string>{"Documents/", "Music/", "photos/", "Scripts/", "Ä/", "alpha.txt:5",
                                        "Zeta.txt:5", "éa.txt:5", "Éb.txt:5"}));
    // Relative names resolve against the home folder; ".keep" rows never show.
    EXPECT_EQ(names(list_dir("Scripts")), (std::vector<std::string>{"fib.vesk:5", "hello.vesk:5"}));
    EXPECT_TRUE(list_dir("home/vesk/Music").empty());
    EXPECT_TRUE(list_dir("nowhere").empty());
    auto root = names(list_dir(""));
    EXPECT_NE(std::find(root.begin(), root.end(), "assets/"), root.end());
    EXPECT_NE(std::find(root.begin(), root.end(), "home/"), root.end());
    EXPECT_EQ(std::find(root.begin(), root.end(), "home/vesk/"), root.end());
}

TEST_F(WithCard, CardEntriesWinAndComeFirst) {
    embedded_add("home/root/shared.txt", bytes_of("table"));
    embedded_add("home/root/only-table.txt", bytes_of("t"));
    // The second field marks a folder. The dot name, the empty name and the one with a byte that
    // is not UTF-8 must not reach the listing.
    FakeCard::folders["home/root"] = {{"shared.txt", 0}, {"big.bin", 0}, {"sub", 1}, {".dot", 0}, {"", 0},
                                      {"bad\xff", 0}};
    FakeCard::folders["home/root/sub"] = {};
    FakeCard::files["home/root/shared.txt"] = "card bytes";
    // The four bytes after VBIG are a little-endian length, 0x2710 = 10000, and the listing
    // reports that instead of the 12 bytes stored. The explicit 8 is needed because the literal
    // contains zero bytes.
    FakeCard::files["home/root/big.bin"] = std::string("VBIG\x10\x27\x00\x00", 8) + "rest";
    EXPECT_EQ(fs_home(), "home/root");
    // shared.txt exists on both sides and shows once, with the card's 10 bytes rather than the
    // table's 5.
    EXPECT_EQ(names(list_dir("home/root")),
              (std::vector<std::string>{"sub/", "big.bin:10000", "only-table.txt:1", "shared.txt:10"}));
    auto bytes = read_file("shared.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "card bytes");
    EXPECT_TRUE(fs_is_dir("sub"));
    EXPECT_TRUE(file_exists("big.bin"));
    EXPECT_TRUE(fs_mkdir("newdir"));
    EXPECT_TRUE(FakeCard::folders.count("home/root/newdir"));
    // Writes go through the same table, at the resolved path.
    EXPECT_EQ(file_write("sub/new.txt", "written"), veskfs::Status::ok);
    EXPECT_EQ(FakeCard::files["home/root/sub/new.txt"], "written");
}

TEST_F(WithCard, PathOverTheCardReaderLimitListsNothing) {
    // If an overlong path were cut down to the root, this entry would show up in the listing.
    FakeCard::folders[""] = {{"rootfile", 0}};
    std::string long_path = "home/" + std::string(100, 'x');
    FakeCard::folders[long_path] = {{"deep", 0}};
    EXPECT_TRUE(list_dir(long_path).empty());
    for (auto& p : FakeCard::dirs_read) EXPECT_LE(p.size(), kCardPathLimit);
    // 5 + 91 = 96 characters still list, while the 105 above give nothing.
    std::string at_limit = "home/" + std::string(91, 'y');
    FakeCard::folders[at_limit] = {{"ok", 1}};
    EXPECT_EQ(names(list_dir(at_limit)), std::vector<std::string>{"ok/"});
}

}  // namespace
