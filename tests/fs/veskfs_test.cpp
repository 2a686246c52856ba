#include "fs/fs_tree.h"
#include "fs_fixture.h"

using namespace base;
using namespace board;


namespace {

class VeskfsTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // An empty file system: formatted but without the default home.
        ASSERT_TRUE(sd_init());
        ASSERT_EQ(fs_format_at(kBase), 0);
    }
    static std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>((i * 7 + seed + i / 4096) % 251);
        return v;
    }
    // The first block of the object that names the path's content.
    static std::vector<uint8_t> object_at(const std::string& path) {
        std::vector<uint8_t> block(kBlockSize);
        PathObject po = read_path_object(path, block.data());
        EXPECT_EQ(po.status, ReadStatus::read) << path;
        block.resize(po.length);
        return block;
    }
    static FolderEntry entry(const std::string& folder, const std::string& name) {
        FolderListing l;
        read_dir_at(l, folder);
        for (uint32_t i = 0; i < l.count; i++)
            if (std::string(reinterpret_cast<char*>(l.entries[i].name), l.entries[i].name_len) == name) return l.entries[i];
        ADD_FAILURE() << "no entry " << name;
        return {};
    }
};

TEST_F(VeskfsTest, ContentOfEverySizeRoundTrips) {
    struct Case {
        size_t len;
        const char* tag;  // what the file's entry names
        size_t index_len;
    } cases[] = {
        {0, "", 0},          {1, "", 1},
        {4096, "", 4096},    {4097, "VBIG", 8 + 2 * 32},
        {520192, "VBIG", 8 + 127 * 32}, {520193, "VBG2", 8 + 2 * 32},
        {1000000, "VBG2", 8 + 2 * 32},
    };
    for (const Case& c : cases) {
        std::string path = "data/f" + std::to_string(c.len);
        std::vector<uint8_t> content = pattern(c.len, static_cast<uint32_t>(c.len));
        ASSERT_TRUE(write_file(path, content.data(), content.size())) << c.len;
        std::vector<uint8_t> obj = object_at(path);
        EXPECT_EQ(obj.size(), c.index_len) << c.len;
        if (c.len > kBlockSize) {
            EXPECT_EQ(std::string(obj.begin(), obj.begin() + 4), c.tag) << c.len;
        }
        auto back = read_file_fs(path);
        ASSERT_TRUE(back) << c.len;
        EXPECT_TRUE(*back == content) << c.len;
    }
    // And after a remount.
    remount();
    auto back = read_file_fs("data/f520193");
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == pattern(520193, 520193));
    EXPECT_EQ(lookup_path("data/f0"), PathKind::file);
}

// Content that begins with a chunk tag is wrapped, whichever writer stores it.
TEST_F(VeskfsTest, TaggedContentIsStoredChunked) {
    ASSERT_TRUE(write_text("t/a", "VBIGx"));
    EXPECT_EQ(object_at("t/a").size(), 40u);
    EXPECT_EQ(read_text("t/a"), "VBIGx");
    std::string tricky("VBG2\x10\0\0\0", 8);
    tricky += std::string(32, 'h');
    ASSERT_TRUE(fs_put_file("pkg-x", "b", reinterpret_cast<const uint8_t*>(tricky.data()), tricky.size()));
    EXPECT_EQ(read_text("pkg-x/b"), tricky);
    ASSERT_TRUE(fs_put_file("pkg-x", "c", reinterpret_cast<const uint8_t*>("VBIG"), 4));
    EXPECT_EQ(read_text("pkg-x/c"), "VBIG");
}

TEST_F(VeskfsTest, WritingCreatesFoldersAndRewritesKeepTheEntry) {
    ASSERT_TRUE(write_text("a/b/c.txt", "hello"));
    EXPECT_EQ(card_volume().history.root_count, 2u);
    EXPECT_EQ(entry("", "a").mode, kFolderMode);
    EXPECT_EQ(entry("a", "b").mode, kFolderMode);
    FolderEntry first = entry("a/b", "c.txt");
    EXPECT_EQ(first.mode, kFileMode);
    EXPECT_FALSE(first.is_folder);

    uint32_t objects = card_volume().index.object_count;
    memcpy(card_volume().users[0], "othr", 4);  // rewrites keep the entry's users and mode
    ASSERT_TRUE(write_text("a/b/c.txt", "hello"));
    EXPECT_EQ(card_volume().history.root_count, 4u);
    FolderEntry again = entry("a/b", "c.txt");
    EXPECT_GT(again.change, first.change);
    EXPECT_EQ(again.mode, kFileMode);
    EXPECT_EQ(memcmp(again.user, first.user, 16), 0);
    EXPECT_EQ(again.hash, first.hash);
    EXPECT_GT(card_volume().index.object_count, objects);  // only the folders on the path are new

    // A folder flag on an existing folder commits the same root again.
    Hash root = current_root_hash();
    ASSERT_TRUE(update_tree("a", new_entry(1, put_object(nullptr, 0).hash, kFolderMode), true));
    EXPECT_EQ(current_root_hash(), root);
    EXPECT_EQ(card_volume().history.root_count, 5u);
}

TEST_F(VeskfsTest, PathLookup) {
    ASSERT_TRUE(write_text("docs/Note.txt", "n"));
    struct Case {
        const char* path;
        int answer;
    } cases[] = {
        {"", 1}, {"/", 1}, {"docs", 1}, {"//docs//Note.txt/", 0}, {"/docs/Note.txt", 0},
        {"docs/note.txt", 2}, {"docs/Note.txt/x", 2}, {"nothing", 2},
        {"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q", 2},  // more parts than the walk keeps
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(lookup_path(c.path)), c.answer) << c.path;  // the stored numbers
    FolderListing l;
    read_dir_at(l, "docs/Note.txt");
    EXPECT_EQ(l.status, ListStatus::nothing);
    read_dir_at(l, "");
    EXPECT_EQ(l.count, 1u);
    EXPECT_FALSE(read_file_fs("docs"));
    std::vector<uint8_t> five(5000, 'x');
    ASSERT_TRUE(write_file("docs/big", five.data(), five.size()));
    uint8_t small[10];
    DataRead r = read_object_data("docs/big", small, sizeof small);
    EXPECT_EQ(r.status, ReadStatus::read);
    EXPECT_EQ(r.written, 10u);
}

TEST_F(VeskfsTest, EmptyFileSystem) {
    EXPECT_EQ(lookup_path("a"), PathKind::none);
    EXPECT_EQ(lookup_path(""), PathKind::folder);
    FolderListing l;
    read_dir_at(l, "");
    EXPECT_EQ(l.status, ListStatus::nothing);
    uint8_t block[kBlockSize];
    EXPECT_EQ(read_path_object("a", block).status, ReadStatus::not_found);
}

TEST_F(VeskfsTest, FolderHoldsThirtyTwoEntries) {
    for (int i = 0; i < 32; i++) ASSERT_TRUE(write_text("full/f" + std::to_string(i), "x")) << i;
    EXPECT_EQ(object_at("full").size(), 32u * kDirEntrySize);
    EXPECT_FALSE(write_text("full/f32", "x"));
    EXPECT_TRUE(write_text("full/f7", "changed"));
    EXPECT_EQ(read_text("full/f7"), "changed");
    FolderListing l;
    read_dir_at(l, "full");
    EXPECT_EQ(l.count, 32u);
}

TEST_F(VeskfsTest, LimitsAreRefused) {
    std::vector<uint8_t> huge(kContentMax + 1);
    uint32_t objects = card_volume().index.object_count;
    EXPECT_FALSE(write_file("huge", huge.data(), huge.size()));
    EXPECT_EQ(card_volume().index.object_count, objects);
    EXPECT_FALSE(put_object(huge.data(), 4097).ok());
    std::vector<uint8_t> over(4097, 'p');
    EXPECT_FALSE(fs_put_file("pkg", "f", over.data(), over.size()));
    EXPECT_TRUE(fs_put_file("pkg", "f", over.data(), 10));
    EXPECT_EQ(lookup_path("pkg"), PathKind::folder);
    EXPECT_EQ(read_text("pkg/f"), "pppppppppp");
    std::vector<DirRecord> many(33);
    EXPECT_FALSE(encode_dir(many.data(), many.size()).ok());

    // A full index refuses new objects but still finds stored ones.
    uint32_t count = card_volume().index.object_count;
    card_volume().index.object_count = kMaxObjects;
    EXPECT_FALSE(put_object(reinterpret_cast<const uint8_t*>("brand new"), 9).ok());
    EXPECT_TRUE(put_object(over.data(), 10).ok());
    card_volume().index.object_count = count;

    // A chunk index that claims more bytes than its hashes cover reads as what they hold.
    std::string claim("VBIG\xFF\xFF\xFF\x7F", 8);
    ObjectResult chunk = put_object(over.data(), 3);
    claim.append(reinterpret_cast<const char*>(chunk.hash.data()), 32);
    ObjectResult index = put_object(reinterpret_cast<const uint8_t*>(claim.data()), claim.size());
    ASSERT_TRUE(update_tree("pkg/claim", new_entry(0, index.hash, kFileMode), false));
    EXPECT_EQ(read_text("pkg/claim"), "ppp");

    // A full history leaves the file system read-only and readable.
    ASSERT_TRUE(write_text("kept", "k"));
    card_volume().history.root_count = kMaxRoots;
    card_volume().history.entries[kMaxRoots - 1].hash = card_volume().history.entries[1].hash;
    Hash root = current_root_hash();
    Status full = write_file(card_volume(), "more", reinterpret_cast<const uint8_t*>("m"), 1);
    EXPECT_EQ(full, Status::history_full);
    EXPECT_EQ(current_root_hash(), root);
    EXPECT_STREQ(status_text(full), "card full: history");
}

// A write that fails half way gives back every index position, root and change number
// it took, in memory and at the next mount: a failed big write does not fill the card.
TEST_F(VeskfsTest, FailedWriteTakesNothing) {
    ASSERT_TRUE(write_text("kept.txt", "kept"));
    const uint32_t objects = card_volume().index.object_count, blocks = card_volume().index.next_block;
    const uint32_t roots = card_volume().history.root_count, changes = card_volume().history.change_counter;
    std::vector<uint8_t> too_many(size_t{kMaxObjects} * kBlockSize);  // more distinct chunks than positions
    for (uint32_t c = 0; c < kMaxObjects; c++) put_le32(too_many.data() + size_t{c} * kBlockSize, c);
    Status full = write_file(card_volume(), "big.bin", too_many.data(), too_many.size());
    EXPECT_EQ(full, Status::too_many_blocks);
    EXPECT_STREQ(status_text(full), "file too large for the object index (over 16633856 bytes of distinct blocks)");
    EXPECT_EQ(card_volume().index.object_count, objects);
    EXPECT_EQ(card_volume().index.next_block, blocks);
    EXPECT_EQ(card_volume().history.root_count, roots);
    EXPECT_EQ(card_volume().history.change_counter, changes);
    EXPECT_EQ(find_object(hash_bytes(too_many.data(), kBlockSize)), -1);

    // A write error in the commit itself.
    host_sdcard_cut_writes_after(3);
    Status failed = write_file(card_volume(), "small.txt", reinterpret_cast<const uint8_t*>("small"), 5);
    host_sdcard_cut_writes_after(-1);
    EXPECT_EQ(card_volume().index.object_count, objects);
    EXPECT_EQ(card_volume().history.root_count, roots);
    EXPECT_EQ(failed, Status::io_error);
    EXPECT_STREQ(status_text(failed), "");

    ASSERT_TRUE(write_text("after.txt", "after"));
    uint8_t super[kBlockSize];
    ASSERT_TRUE(read_block(card_volume(), kBase, super));
    EXPECT_EQ(get_le32(super + 8), objects + 2);  // the content and the new root
    EXPECT_EQ(remount(), "storage: veskfs mounted (sector 2048)\n");
    EXPECT_EQ(read_text("kept.txt"), "kept");
    EXPECT_EQ(read_text("after.txt"), "after");
}

// Every block takes an index position: on an empty card the largest content of distinct
// blocks fits, one block more fails naming the size, and a file that fits no longer
// is "card full" only when the card is.
TEST_F(VeskfsTest, DistinctContentLimitIsTheIndexs) {
    auto distinct = [](uint32_t blocks) {
        std::vector<uint8_t> bytes(size_t{blocks} * kBlockSize);
        for (uint32_t c = 0; c < blocks; c++) put_le32(bytes.data() + size_t{c} * kBlockSize, c + 1);
        return bytes;
    };
    std::vector<uint8_t> over = distinct(kDistinctContentMax / kBlockSize + 1);
    EXPECT_EQ(write_file(card_volume(), "over.bin", over.data(), over.size()), Status::too_many_blocks);
    std::vector<uint8_t> most = distinct(kDistinctContentMax / kBlockSize);
    ASSERT_EQ(write_file(card_volume(), "most.bin", most.data(), most.size()), Status::ok);
    EXPECT_EQ(card_volume().index.object_count, kMaxObjects);
    auto back = read_file_fs("most.bin");
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == most);  // not printed: 16 MB
    // Content within the limit on a card with no position left: the card is full.
    std::vector<uint8_t> small = distinct(200);
    small[0] ^= 0xFF;
    Status full = write_file(card_volume(), "small.bin", small.data(), small.size());
    EXPECT_EQ(full, Status::object_index_full);
    EXPECT_STREQ(status_text(full), "card full: object index");
}

// A folder never replaces a file (nor a file a folder): the write fails and both stay.
TEST_F(VeskfsTest, FoldersAndFilesDoNotReplaceEachOther) {
    ASSERT_TRUE(write_text("a", "file a"));
    EXPECT_FALSE(update_tree("a", new_entry(1, put_object(nullptr, 0).hash, kFolderMode), true));
    EXPECT_FALSE(write_text("a/b", "under a file"));
    EXPECT_EQ(read_text("a"), "file a");
    ASSERT_TRUE(write_text("d/x", "in d"));
    EXPECT_FALSE(write_text("d", "over a folder"));
    EXPECT_EQ(read_text("d/x"), "in d");
    EXPECT_FALSE(fs_put_file("a", "y", reinterpret_cast<const uint8_t*>("y"), 1));
    EXPECT_EQ(read_text("a"), "file a");
}

// The writer takes normal paths from the root only: anything else would store "." or
// ".." as names or an empty name.
TEST_F(VeskfsTest, WriterTakesNormalPathsOnly) {
    for (const char* path : {"", "/", "p/./q", "p/../q", "p//q", "p/q/", "..", "p\\q"})
        EXPECT_FALSE(write_text(path, "x")) << path;
    EXPECT_EQ(lookup_path("p"), PathKind::none);
    EXPECT_TRUE(write_text("/p/q", "x"));
    EXPECT_EQ(read_text("p/q"), "x");
}

TEST_F(VeskfsTest, NamesKeepTheirBytes) {
    // 53 ASCII bytes, then a 3-byte character across the 54-byte limit.
    std::string long_name = std::string(53, 'n') + "\xEA\xB0\x80" + "tail";
    ASSERT_TRUE(write_text("names/" + long_name, "long"));
    FolderListing l;
    read_dir_at(l, "names");
    ASSERT_EQ(l.count, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(l.entries[0].name), l.entries[0].name_len), std::string(53, 'n'));
    // The long name finds its stored form, so it reads back and a rewrite keeps one entry.
    EXPECT_EQ(read_text("names/" + long_name), "long");
    ASSERT_TRUE(write_text("names/" + long_name, "longer"));
    read_dir_at(l, "names");
    EXPECT_EQ(l.count, 1u);
    EXPECT_EQ(read_text("names/" + long_name), "longer");
    EXPECT_EQ(lookup_path("names/" + std::string(53, 'n')), PathKind::file);  // the stored name itself

    // A stored name that is not UTF-8 survives later writes in its folder.
    std::string odd = "bad\xFF\xFEname";
    ASSERT_TRUE(write_text("names/" + odd, "odd"));
    ASSERT_TRUE(write_text("names/plain", "p"));
    ASSERT_TRUE(write_text("names/plain", "q"));
    EXPECT_EQ(lookup_path("names/" + odd), PathKind::file);
    EXPECT_EQ(entry("names", odd).hash, hash_bytes(reinterpret_cast<const uint8_t*>("odd"), 3));
}

// A path longer than the reader's buffer is not found, not cut into another path.
TEST_F(VeskfsTest, OverlongPathsAreNotFound) {
    std::string folder(50, 'f'), name(45, 'x');
    std::string path = folder + "/" + name;  // exactly 96 bytes
    ASSERT_EQ(path.size(), 96u);
    ASSERT_TRUE(write_text(path, "the 96-byte file"));
    EXPECT_EQ(read_text(path), "the 96-byte file");
    EXPECT_EQ(read_text("/" + path), "the 96-byte file");
    ASSERT_TRUE(write_text(path + "y", "the 97-byte file"));
    EXPECT_EQ(read_text(path + "y"), "<none>");
    uint8_t block[kBlockSize];
    EXPECT_EQ(read_path_object(path + "y", block).status, ReadStatus::not_found);
    // Cut inside a character at byte 96: read as the empty path.
    std::string cut = std::string(95, 'c') + "\xC3\xA9";
    EXPECT_EQ(read_path_object(cut, block).status, ReadStatus::not_found);
}

TEST_F(VeskfsTest, ObjectStoreBasics) {
    std::vector<uint8_t> hundred(100, 'h');
    uint32_t objects = card_volume().index.object_count;
    ObjectResult a = put_object(hundred.data(), hundred.size());
    ObjectResult b = put_object(hundred.data(), hundred.size());
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(card_volume().index.object_count, objects + 1);
    std::vector<uint8_t> four(4097, 'q');
    objects = card_volume().index.object_count;
    ASSERT_TRUE(store_content(four.data(), four.size()).ok());
    EXPECT_EQ(card_volume().index.object_count, objects + 3);  // two chunks and a 72-byte index

    // Hashes whose slots collide both stay findable, also across the wrap at slot 4,095.
    std::vector<Hash> seen[kHashSlots];
    std::vector<Hash> wrap;
    for (uint32_t i = 0; wrap.size() < 2 || seen[7].size() < 2; i++) {
        uint8_t data[4];
        put_le32(data, i);
        Hash h = hash_bytes(data, 4);
        uint32_t slot = (h[0] | h[1] << 8) & 0xFFF;
        if (slot == 7 && seen[7].size() < 2) {
            ASSERT_TRUE(put_object(data, 4).ok());
            seen[7].push_back(h);
        }
        if (slot == 4095 && wrap.size() < 2) {
            ASSERT_TRUE(put_object(data, 4).ok());
            wrap.push_back(h);
        }
    }
    for (const Hash& h : seen[7]) EXPECT_GE(find_object(h), 0);
    for (const Hash& h : wrap) EXPECT_GE(find_object(h), 0);
    EXPECT_NE(card_volume().index.slots[0], 0);

    FolderEntry out[kDirMaxEntries];
    host_sdcard_reset_stats();
    EXPECT_EQ(get_object(hash_bytes(nullptr, 0), out).status, ObjectStatus::not_indexed);  // not stored yet here
    EXPECT_EQ(host_sdcard_stats().reads, 0u);
    ASSERT_TRUE(put_object(nullptr, 0).ok());
    GetObjectResult r = get_object(hash_bytes(nullptr, 0), out);
    EXPECT_EQ(r.status, ObjectStatus::decoded);
    EXPECT_EQ(r.count, 0u);
}

// An unreadable block is a read error, told apart from "not found" where the reader can.
TEST_F(VeskfsTest, ReadErrors) {
    ASSERT_TRUE(write_text("docs/deep/f.txt", "content"));
    auto block_of = [](const Hash& h) { return data_block_sector(card_volume().index.entries[find_object(h)].block); };
    FolderEntry docs = entry("", "docs");
    FolderEntry file = entry("docs/deep", "f.txt");
    host_sdcard_fail_reads(block_of(docs.hash), 0, 2);
    FolderListing l;
    read_dir_at(l, "docs");
    EXPECT_EQ(l.status, ListStatus::unreadable);
    host_sdcard_fail_reads(block_of(file.hash), 0, 2);
    uint8_t block[kBlockSize];
    EXPECT_EQ(read_path_object("docs/deep/f.txt", block).status, ReadStatus::read_error);
    host_sdcard_fail_reads(block_of(file.hash), 0, 2);
    EXPECT_FALSE(read_file_fs("docs/deep/f.txt"));
    host_sdcard_fail_reads(block_of(docs.hash), 0, 2);
    EXPECT_EQ(lookup_path("docs/deep/f.txt"), PathKind::none);
    host_sdcard_fail_reads(block_of(docs.hash), 0, 1000);
    EXPECT_FALSE(write_text("docs/deep/g.txt", "x"));  // a writer fails rather than drop the folder
    host_sdcard_fail_reads(0, 0, 0);
    EXPECT_EQ(read_text("docs/deep/f.txt"), "content");
    host_sdcard_fail_reads(block_of(file.hash), 0, 1);  // one failure is retried
    EXPECT_EQ(read_text("docs/deep/f.txt"), "content");
}

// Objects are checked against their names when read: changed bytes are a read error,
// never content.
TEST_F(VeskfsTest, DamagedObjectsAreReadErrors) {
    ASSERT_TRUE(write_text("docs/hello.txt", "Hello"));
    ASSERT_TRUE(write_text("docs/big.bin", std::string(5000, 'b')));
    auto first_sector = [](const std::string& path) {
        FolderEntry e = entry(path.substr(0, path.rfind('/')), path.substr(path.rfind('/') + 1));
        return data_block_sector(card_volume().index.entries[find_object(e.hash)].block);
    };
    HostCardSectors card = host_sdcard_snapshot();
    card[first_sector("docs/hello.txt")][0] = 'J';
    host_sdcard_restore(card);
    uint8_t block[kBlockSize];
    EXPECT_EQ(read_path_object("docs/hello.txt", block).status, ReadStatus::read_error);
    EXPECT_EQ(read_text("docs/hello.txt"), "<none>");
    // A chunk of a big file, and a folder on the way.
    FolderEntry big = entry("docs", "big.bin");
    std::vector<uint8_t> index = object_at("docs/big.bin");
    Hash chunk;
    memcpy(chunk.data(), index.data() + 8 + 32, 32);
    card[data_block_sector(card_volume().index.entries[find_object(chunk)].block)][3] ^= 1;
    host_sdcard_restore(card);
    EXPECT_EQ(read_text("docs/big.bin"), "<none>");
    EXPECT_NE(find_object(big.hash), -1);
    card[data_block_sector(card_volume().index.entries[find_object(entry("", "docs").hash)].block)][0] ^= 1;
    host_sdcard_restore(card);
    FolderListing l;
    read_dir_at(l, "docs");
    EXPECT_EQ(l.status, ListStatus::unreadable);
    EXPECT_FALSE(write_text("docs/new.txt", "x"));
}

// A folder whose entries name the folder itself (a damaged card) ends every walk.
TEST_F(VeskfsTest, SelfContainingFolderEndsTheWalk) {
    ASSERT_TRUE(write_text("loop/f.txt", "x"));
    FolderEntry loop = entry("", "loop");
    std::vector<DirRecord> records;
    std::vector<std::string> names;
    for (int i = 0; i < 8; i++) names.push_back("d" + std::to_string(i));
    for (const std::string& n : names)
        records.push_back({reinterpret_cast<const uint8_t*>(n.data()), n.size(), loop.hash, 1, kFolderMode, {}, {}, 0, false});
    ObjectResult fake = encode_dir(records.data(), records.size());
    ASSERT_TRUE(fake.ok());
    // Point loop's index position at the block of the folder that names loop.
    int at = find_object(loop.hash);
    card_volume().index.entries[at].block = card_volume().index.entries[find_object(fake.hash)].block;
    card_volume().index.entries[at].length = card_volume().index.entries[find_object(fake.hash)].length;
    EXPECT_EQ(fs_tree_text(""), "loop/\n");
}

// Folders whose 32 entries all name one folder, nested four deep: a valid card whose
// tree, expanded path by path, has a million lines. A walk expands each folder object
// once and lists the repeats as references to the first place it showed them.
TEST_F(VeskfsTest, TreeWalkExpandsEachFolderOnce) {
    ASSERT_TRUE(write_text("leaf/f.txt", "x"));
    Hash level = entry("", "leaf").hash;
    std::vector<std::string> names;
    for (int i = 0; i < 32; i++) names.push_back("n" + std::to_string(i));
    for (int depth = 0; depth < 4; depth++) {
        std::vector<DirRecord> records;
        for (const std::string& n : names)
            records.push_back({reinterpret_cast<const uint8_t*>(n.data()), n.size(), level, 1, kFolderMode, {}, {}, 0, false});
        ObjectResult folder = encode_dir(records.data(), records.size());
        ASSERT_TRUE(folder.ok());
        level = folder.hash;
    }
    std::string top = "top";
    DirRecord root_entry{reinterpret_cast<const uint8_t*>(top.data()), top.size(), level, 1, kFolderMode, {}, {}, 0, false};
    ObjectResult root = encode_dir(&root_entry, 1);
    ASSERT_TRUE(root.ok() && commit_root(card_volume(), root.hash) == Status::ok);
    std::string tree = fs_tree_text("");
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 1 + 4 * 32 + 1);
    EXPECT_NE(tree.find("top/n0/n0/n0/n0/f.txt 1 "), std::string::npos);
    EXPECT_NE(tree.find("top/n31/ same as top/n0/\n"), std::string::npos);
    EXPECT_NE(tree.find("top/n0/n0/n0/n5/ same as top/n0/n0/n0/n0/\n"), std::string::npos);
    // Empty folders share one object too, and are listed plainly wherever they are.
    ObjectResult empty = encode_dir(nullptr, 0);
    ASSERT_TRUE(empty.ok());
    for (const char* name : {"a", "b"}) ASSERT_TRUE(update_tree(name, new_entry(1, empty.hash, kFolderMode), true));
    EXPECT_EQ(fs_tree_text(""), tree + "a/\nb/\n");
}

TEST_F(VeskfsTest, NoCardNoBlocks) {
    host_sdcard_power_cycle();
    uint8_t block[kBlockSize] = {};
    host_sdcard_reset_stats();
    EXPECT_FALSE(read_block(kBase, block));
    EXPECT_FALSE(write_block(kBase, block));
    EXPECT_EQ(host_sdcard_stats().reads + host_sdcard_stats().writes, 0u);
}

}  // namespace
