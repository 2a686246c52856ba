#include "fs/storage_mount.h"

#include <cstring>
#include <memory>

#include "fs/block_device.h"
#include "fs/commit_journal.h"
#include "fs/current_users.h"
#include "fs/default_files.h"
#include "fs/fs_write.h"
#include "fs/header_check.h"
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

void say_cut_short(uint32_t base) {
    console_write("storage: the card is smaller than the veskfs on it (the card ends at sector ");
    print_u64(block_device().sector_count());
    console_write(", veskfs at ");
    print_u64(uint64_t{base} + kFsAreaSectors);
    console_write(") -- veskfs is read-only, nothing is written to it\n");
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

Status mount(Volume& v, BlockDevice& device, uint32_t start, MountUse use) {
    reset_volume(v, device, start);
    // A card cut short lost the end of the area, the journal with it: what lies within
    // the card is read as it is, and nothing is written.
    const bool cut = area_cut_short(start, device.sector_count());
    JournalCopy journal;
    if ((!journal_read(v, journal) && !cut) || !read_card_header(v)) {
        reset_volume(v, device, start);
        return Status::io_error;
    }
    // A blank area is blank whatever an old journal past it says.
    if (header_blank(v)) {
        reset_volume(v, device, start);
        return Status::blank;
    }
    // What the card holds as committed: a complete journal's sectors are the last commit,
    // so where the card differs from them it was either cut short (not yet applied) or
    // has been damaged since.
    bool journal_differs = journal.complete && !journal_in_place(journal, v.header);
    // Only a journal that differs needs a second image; else the card's own is read.
    std::unique_ptr<uint8_t[]> overlaid;
    const uint8_t* image = v.header;
    if (journal_differs) {
        overlaid = std::make_unique_for_overwrite<uint8_t[]>(sizeof v.header);
        memcpy(overlaid.get(), v.header, sizeof v.header);
        journal_overlay(journal, overlaid.get());
        image = overlaid.get();
    }
    HeaderVerdict verdict = load_header(v, image);
    if (verdict == HeaderVerdict::no_magic) {
        reset_volume(v, device, start);
        return Status::other_data;
    }
    // The card just showed a superblock: a read that fails now is a read error, never a
    // reason to format over it.
    auto again = std::make_unique<uint8_t[]>(kBlockSize);
    if (!read_block(v, start, again.get()) || memcmp(again.get(), v.header, kBlockSize) != 0) {
        reset_volume(v, device, start);
        return Status::io_error;
    }
    v.damaged = cut || verdict == HeaderVerdict::damaged || (journal_differs && journal.applied);
    if (v.damaged) {
        // Nothing is written to a damaged card, not even a commit its journal would finish.
        v.refusal = Status::card_damaged;
    } else if (use == MountUse::look) {
        v.refusal = Status::read_only;
    } else if (journal_differs && !journal_apply(v, journal)) {
        reset_volume(v, device, start);
        return Status::io_error;
    }
    if (overlaid) memcpy(v.header, overlaid.get(), sizeof v.header);
    v.mounted = true;
    return Status::ok;
}

// Built on first use: a run that never reaches the card then never pays for clearing
// its 420 KB of tables (on the host, a page fault for every page at start-up).
Volume& card_volume() {
    static Volume card(true);
    return card;
}

namespace {

bool mount_tried = false;

void mount_card(Volume& card, MountUse use) {
    if (!block_device().start()) {
        console_write("storage: no SD card -- files are read-only from the image\n");
        return;
    }
    if (card.mounted) {
        console_write("storage: veskfs is mounted on the SD card\n");
        return;
    }
    MbrPlacement place = mbr_scan(CutArea::read);
    if (!place.ok) return;
    Status s = mount(card, block_device(), place.base, use);
    // Only a veskfs already on a card cut short is worth reading; nothing is formatted there.
    if (place.cut_short && s != Status::ok) return say_no_room();
    if (s == Status::blank && use == MountUse::write) {
        if (format(card, block_device(), place.base) != Status::ok) {
            reset_volume(card, block_device(), place.base);
            return print_other_data();
        }
        print_placed("storage: formatted veskfs after the partitions (sector ", card);
    } else if (s == Status::ok) {
        print_placed("storage: veskfs mounted (sector ", card);
    } else if (s == Status::blank) {
        return console_write("storage: no veskfs on the card yet\n");
    } else {
        return print_other_data();
    }
    if (card.damaged) {
        if (place.cut_short) say_cut_short(place.base);
        else say_card_damaged();
        if (card.older_root)
            console_write("storage: the newest changes could not be read; files written last may be missing\n");
    }
    set_user_names(card, "vesk");
    // A card that takes no writes keeps what it holds, missing defaults and all.
    if (writable(card) == Status::ok) write_default_files(card);
}

}  // namespace

void storage_mount(MountUse use) {
    mount_tried = true;
    mount_card(card_volume(), use);
}

bool storage_mount_tried() { return mount_tried; }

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

void storage_forget() {
    reset_volume(card_volume(), block_device(), 65536);
    mount_tried = false;
}

}  // namespace veskfs
