/*
 * Supplies the table of card operations that callers reach through card_ops. Each default entry
 * forwards to veskfs on the volume that card_volume returns, and turns its statuses into flags and
 * its fixed buffers into strings and vectors the caller owns. An installed table replaces the
 * default as a whole, not entry by entry.
 */
#include "runtime/files_card.h"

#include "fs/fs_read.h"
#include "fs/fs_write.h"
#include "fs/storage_mount.h"
#include "fs/volume.h"

namespace runtime {

using namespace veskfs;

namespace {

// The default table is the card's veskfs volume; while it is not mounted every question
// answers "no card".
bool mounted() { return card_volume().mounted; }

PathKind lookup(std::string_view path) { return lookup_path(card_volume(), path); }

std::optional<std::vector<uint8_t>> read_file(std::string_view path) { return read_file_fs(card_volume(), path); }

// Appends to out without clearing it, and leaves it untouched when the listing was not read.
bool read_dir(std::string_view path, std::vector<CardDirEntry>& out) {
    FolderListing listing;
    read_dir_at(card_volume(), listing, path);
    if (listing.status != ListStatus::read) return false;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        out.push_back({std::string(reinterpret_cast<const char*>(e.name), e.name_len), e.is_folder ? uint8_t{1} : uint8_t{0}});
    }
    return true;
}

bool read_object_head(std::string_view path, uint64_t& length, std::vector<uint8_t>& head) {
    alignas(8) uint8_t block[kBlockSize];
    PathObject po = read_path_object(card_volume(), path, block);
    if (po.status != ReadStatus::read) return false;
    length = po.length;
    head.assign(block, block + po.length);
    return true;
}

bool make_dir(std::string_view path) { return make_folder(card_volume(), path) == Status::ok; }

Status write(std::string_view path, const uint8_t* data, size_t len) { return write_file(card_volume(), path, data, len); }

// Tries the path as a folder first. Only when no listing was read does it read the path as a file,
// where read_error alone counts as damage, so a missing path answers false.
bool damaged(std::string_view path) {
    Volume& card = card_volume();
    FolderListing listing;
    read_dir_at(card, listing, path);
    if (listing.status == ListStatus::unreadable) return true;
    std::vector<uint8_t> bytes;
    return listing.status != ListStatus::read && read_file_checked(card, path, bytes) == ReadStatus::read_error;
}

const CardOps veskfs_card{mounted, lookup, read_file, read_dir, read_object_head, make_dir, write, damaged, nullptr};
const CardOps* installed = nullptr;

}  // namespace

const CardOps& card_ops() { return installed ? *installed : veskfs_card; }

// Keeps the pointer and not a copy, so the table must outlive its installation.
void card_ops_install(const CardOps* ops) { installed = ops; }

}  // namespace runtime
