/*
 * Gives each test a fresh card in memory and lets it use the card's volume without naming it. The
 * inline wrappers reuse the veskfs names minus the volume argument and pass card_volume(), so
 * overload resolution picks the short form, and a test can still call the long one. The card, its
 * console text and the mounted volume live outside the fixture object. CardTest therefore resets
 * them around each test, and remount() resets them within one.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "board/sdcard.h"
#include "fs/fs_tree.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace veskfs;

// A sparse card in memory with an empty partition table, so veskfs starts at 2,048.
constexpr uint32_t kCardSectors = 2048 + kFsAreaSectors;
constexpr uint32_t kBase = 2048;

// Replaces sector 0 with a table of the given partitions. At most four fit: entries are 16 bytes
// from offset 446, so the fourth ends at 510, where the signature begins. Entries not given stay
// zero.
inline void put_mbr(std::vector<std::array<uint32_t, 3>> parts /* type, start, count */) {
    uint8_t s[512] = {};
    for (size_t i = 0; i < parts.size(); i++) {
        uint8_t* e = s + 446 + 16 * i;
        e[4] = static_cast<uint8_t>(parts[i][0]);
        base::put_le32(e + 8, parts[i][1]);
        base::put_le32(e + 12, parts[i][2]);
    }
    s[510] = 0x55;
    s[511] = 0xAA;
    // Restoring takes a whole card image, so the current one is read first and only sector 0 is
    // changed in it.
    board::HostCardSectors card = board::host_sdcard_snapshot();
    memcpy(card[0].data(), s, 512);
    board::host_sdcard_restore(card);
}

inline std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The card's volume in short, as these tests have always spoken to it: a write answers
// whether it committed.
inline PathKind lookup_path(std::string_view path) { return lookup_path(card_volume(), path); }
inline void read_dir_at(FolderListing& out, std::string_view path) { read_dir_at(card_volume(), out, path); }
inline PathObject read_path_object(std::string_view path, uint8_t* block) { return read_path_object(card_volume(), path, block); }
inline std::optional<std::vector<uint8_t>> read_file_fs(std::string_view path) { return read_file_fs(card_volume(), path); }
inline ReadStatus read_file_checked(std::string_view path, std::vector<uint8_t>& out) {
    return read_file_checked(card_volume(), path, out);
}
// A file longer than capacity is cut, not refused: 5,000 bytes read into a 10-byte buffer give
// status read with written 10.
inline DataRead read_object_data(std::string_view path, uint8_t* dest, size_t capacity) {
    return read_object_data(card_volume(), path, dest, capacity);
}
// The reason for a failure is lost here; a test that checks for one, such as Status::history_full,
// calls the form that takes the volume.
inline bool write_file(std::string_view path, const uint8_t* data, size_t len) {
    return write_file(card_volume(), path, data, len) == Status::ok;
}
// With folder_flag set, a folder already at the path keeps its contents and the same root is
// committed again. With it clear, the hash in spec takes the old folder's place.
inline bool update_tree(std::string_view path, const NewEntry& spec, bool folder_flag) {
    return update_tree(card_volume(), path, spec, folder_flag) == Status::ok;
}
inline bool fs_put_file(std::string_view folder, std::string_view name, const uint8_t* data, size_t len) {
    return fs_put_file(card_volume(), folder, name, data, len) == Status::ok;
}
inline bool fs_put_files(FolderBatch* folders, size_t count) { return fs_put_files(card_volume(), folders, count) == Status::ok; }
inline ObjectResult put_object(const uint8_t* data, size_t len) { return put_object(card_volume(), data, len); }
inline ObjectResult store_content(const uint8_t* data, size_t len) { return store_content(card_volume(), data, len); }
inline ObjectResult store_chunked(const uint8_t* data, size_t len) { return store_chunked(card_volume(), data, len); }
inline ObjectResult encode_dir(const DirRecord* entries, size_t count) { return encode_dir(card_volume(), entries, count); }
inline bool read_block(uint32_t sector, uint8_t* dest) { return read_block(card_volume(), sector, dest); }
inline bool write_block(uint32_t sector, const uint8_t* data) { return write_block(card_volume(), sector, data); }
inline GetObjectResult get_object(const Hash& hash, FolderEntry* out) { return get_object(card_volume(), hash, out); }
inline NewEntry new_entry(uint8_t type, const Hash& hash, uint16_t mode) { return new_entry(card_volume(), type, hash, mode); }
inline int find_object(const Hash& hash) { return find_object(card_volume(), hash); }
// Takes the block field of an index entry, not the position that find_object returns.
inline uint32_t data_block_sector(uint32_t block) { return data_block_sector(card_volume(), block); }
inline Hash current_root_hash() { return current_root_hash(card_volume()); }
inline std::string fs_tree_text(std::string_view folder) { return fs_tree_text(card_volume(), folder); }
inline std::string fs_user_name(int which) { return fs_user_name(card_volume(), which); }
// Formats the card's area at `start` without the default home.
inline int fs_format_at(uint32_t start) { return format(card_volume(), block_device(), start) == Status::ok ? 0 : 1; }

inline bool write_text(const std::string& path, const std::string& text) {
    return write_file(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string read_text(const std::string& path) {
    auto r = read_file_fs(path);
    return r ? std::string(r->begin(), r->end()) : std::string("<none>");
}

// Power off and on, then mount again; returns what the mount printed.
inline std::string remount() {
    // The volume must be forgotten, or storage_mount() would only report that it is already
    // mounted. Taking the console text first drops older output from the returned string.
    board::host_sdcard_power_cycle();
    storage_forget();
    board::host_console_take();
    storage_mount();
    return board::host_console_take();
}

class CardTest : public testing::Test {
protected:
    void SetUp() override {
        board::host_console_echo(false);
        board::host_sdcard_attach_memory(kCardSectors);
        // Needs the card attached above, because put_mbr edits the attached card's image.
        put_mbr({});
        storage_forget();
        board::host_console_take();
    }
    void TearDown() override {
        board::host_sdcard_detach();
        storage_forget();
    }
    // Mounts the blank card (formatting it and writing the default files).
    std::string mount_blank() {
        storage_mount();
        return board::host_console_take();
    }
};
