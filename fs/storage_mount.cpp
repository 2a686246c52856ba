#include "fs/storage_mount.h"

#include <cstring>
#include <memory>

#include "fs/block_device.h"
#include "fs/commit_journal.h"
#include "fs/current_users.h"
#include "fs/default_files.h"
#include "fs/fs_write.h"
#include "fs/mbr.h"
#include "fs/root_history.h"
#include "fs/volume.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace base;
using namespace kernel;

namespace veskfs {
namespace {

void print_placed(const char* text, const Volume& v) {
    console_write(text);
    print_u64(v.start_sector);
    console_write(")\n");
}

void print_other_data() {
    console_write("storage: the space after the partitions holds other data -- veskfs not mounted\n");
}

// A new card reads as all 0x00 or all 0xFF, and an interrupted format (which writes
// the superblock last) leaves nothing else: a header area with any other byte holds data.
bool header_blank(const Volume& v) {
    for (uint8_t b : v.header)
        if (b != 0x00 && b != 0xFF) return false;
    return true;
}

// Loads the tables of an existing file system from the card's header area. Counts and
// lengths come from the card and are checked: a value this system could not have
// written is a read error.
bool load_tables(Volume& v) {
    const uint8_t* super = v.header;
    uint32_t object_count = get_le32(super + 8);
    uint32_t next_block = get_le32(super + 12);
    uint32_t root_count = get_le32(super + 16);
    if (object_count > kMaxObjects || root_count > kMaxRoots) return false;
    ObjectIndex& object_index = v.index;
    memset(&object_index, 0, sizeof object_index);
    for (uint32_t i = 0; i < kIndexBlocks; i++) {
        const uint8_t* block = v.header + (kIndexSector + 8 * i) * 512;
        for (uint32_t k = 0; k < kIndexPerBlock; k++) {
            uint32_t p = i * kIndexPerBlock + k;
            const uint8_t* r = block + k * kIndexEntrySize;
            ObjectIndexEntry& e = object_index.entries[p];
            // Positions past the count were stored after the last commit; taking them
            // would let the next object overwrite data that a committed folder names.
            if (p >= object_count || r[38] == 0) continue;
            memcpy(e.hash.data(), r, 32);
            e.block = get_le32(r + 32);
            e.length = static_cast<uint16_t>(r[36] | r[37] << 8);
            e.used = true;
            if (e.length > kBlockSize || e.block >= next_block) return false;
        }
    }
    // New objects take blocks from next_block on, so it must lie past every indexed block
    // and its blocks must fit in 32-bit sector numbers.
    if (uint64_t{v.start_sector} + kDataSector + 8ull * next_block + 8ull * kMaxObjects > 0xFFFFFFFFull) return false;
    object_index.object_count = object_count;
    object_index.next_block = next_block;
    for (uint32_t p = 0; p < object_count; p++)
        if (object_index.entries[p].used) index_insert(v, p);
    reset_root_history(v);
    for (uint32_t j = 0; j < kHistoryBlocks; j++) {
        const uint8_t* block = v.header + (kHistorySector + 8 * j) * 512;
        for (uint32_t k = 0; k < kHistoryPerBlock; k++) {
            RootHistoryEntry& e = v.history.entries[j * kHistoryPerBlock + k];
            memcpy(e.hash.data(), block + 36 * k, 32);
            e.parent = get_le32(block + 36 * k + 32);
        }
    }
    // A history with roots but no count is a damaged superblock, not an empty file
    // system: writing defaults over it would bury the roots. (Before the first commit
    // nothing is indexed, and a root appended then was never committed.)
    if (root_count == 0 && object_count > 0)
        for (const RootHistoryEntry& e : v.history.entries)
            if (!is_zero_hash(e.hash)) return false;
    v.history.root_count = root_count;
    v.history.change_counter = get_le32(super + 20);
    mark_committed(v);
    return true;
}

}  // namespace

Status format(Volume& v, BlockDevice& device, uint32_t start) {
    reset_volume(v, device, start);
    // The superblock goes last, so an interrupted format leaves a blank header area;
    // an old journal must not be written over the new tables.
    if (!journal_clear(v)) return Status::io_error;
    alignas(8) static uint8_t block[kBlockSize];
    memset(block, 0, sizeof block);
    for (uint32_t i = 0; i < kIndexBlocks; i++)
        if (!write_block(v, start + kIndexSector + 8 * i, block)) return Status::io_error;
    if (!flush_tables(v)) return Status::io_error;
    memcpy(block, kMagic, 8);
    if (!write_block(v, start, block)) return Status::io_error;
    encode_header(v, v.header);
    mark_committed(v);
    v.mounted = true;
    return Status::ok;
}

Status mount(Volume& v, BlockDevice& device, uint32_t start) {
    reset_volume(v, device, start);
    // A commit cut short after its journal was complete is finished first.
    if (!journal_recover(v) || !read_card_header(v)) return Status::io_error;
    if (memcmp(v.header, kMagic, 8) != 0) return header_blank(v) ? Status::blank : Status::other_data;
    // The card just showed a valid superblock: a failure now is a read error, never a
    // reason to format over it.
    auto block = std::make_unique<uint8_t[]>(kBlockSize);
    if (!read_block(v, start, block.get()) || memcmp(block.get(), kMagic, 8) != 0 || !load_tables(v)) {
        reset_volume(v, device, start);
        return Status::io_error;
    }
    v.mounted = true;
    return Status::ok;
}

// Built on first use: a run that never reaches the card then never pays for clearing
// its 420 KB of tables (on the host, a page fault for every page at start-up).
Volume& card_volume() {
    static Volume card;
    return card;
}

void storage_mount() {
    Volume& card = card_volume();
    if (!block_device().start()) {
        console_write("storage: no SD card -- files are read-only from the image\n");
        return;
    }
    if (card.mounted) {
        console_write("storage: veskfs is mounted on the SD card\n");
        return;
    }
    MbrPlacement place = mbr_scan();
    if (!place.ok) return;
    Status s = mount(card, block_device(), place.base);
    if (s == Status::blank) {
        if (format(card, block_device(), place.base) != Status::ok) {
            reset_volume(card, block_device(), place.base);
            return print_other_data();
        }
        print_placed("storage: formatted veskfs after the partitions (sector ", card);
    } else if (s == Status::ok) {
        print_placed("storage: veskfs mounted (sector ", card);
    } else {
        return print_other_data();
    }
    set_user_names(card, "vesk");
    write_default_files(card);
}

void write_default_files(Volume& v) {
    std::string home = "home/vesk/";
    for (const char* folder : kDefaultFolders) {
        std::string path = (home + folder).substr(0, 96);
        if (lookup_path(v, path) == PathKind::folder) continue;
        make_folder(v, path);
    }
    for (const DefaultFile& f : default_files()) {
        std::string path = (home + f.path).substr(0, 96);
        if (lookup_path(v, path) != PathKind::none) continue;
        auto* data = reinterpret_cast<const uint8_t*>(f.content.data());
        ObjectResult content = store_content(v, data, f.content.size());
        if (content.ok()) update_tree(v, path, new_entry(v, 0, content.hash, kFileMode), false);
    }
}

void storage_forget() { reset_volume(card_volume(), block_device(), 65536); }

}  // namespace veskfs
