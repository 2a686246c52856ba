#include "runtime/files_card.h"

#include "fs/fs_read.h"
#include "fs/fs_write.h"

namespace runtime {

using namespace veskfs;

namespace {

// The default table is veskfs; while it is not mounted every question answers "no card".
bool mounted() { return card_mounted; }

bool read_dir(std::string_view path, std::vector<CardDirEntry>& out) {
    FolderListing listing;
    read_dir_at(listing, path);
    if (listing.status != ListStatus::read) return false;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        out.push_back({std::string(reinterpret_cast<const char*>(e.name), e.name_len), e.is_folder ? uint8_t{1} : uint8_t{0}});
    }
    return true;
}

bool read_object_head(std::string_view path, uint64_t& length, std::vector<uint8_t>& head) {
    alignas(8) uint8_t block[kBlockSize];
    PathObject po = read_path_object(path, block);
    if (po.status != ReadStatus::read) return false;
    length = po.length;
    head.assign(block, block + po.length);
    return true;
}

// An empty folder is the empty object.
bool make_folder(std::string_view path) {
    ObjectResult empty = put_object(nullptr, 0);
    return empty.ok && update_tree(path, new_entry(1, empty.hash, kFolderMode), true);
}

bool damaged(std::string_view path) {
    FolderListing listing;
    read_dir_at(listing, path);
    if (listing.status == ListStatus::unreadable) return true;
    std::vector<uint8_t> bytes;
    return listing.status != ListStatus::read && read_file_checked(path, bytes) == ReadStatus::read_error;
}

const CardOps veskfs_card{mounted, lookup_path, read_file_fs, read_dir, read_object_head, make_folder, write_file,
                          damaged};
const CardOps* installed = nullptr;

}  // namespace

const CardOps& card_ops() { return installed ? *installed : veskfs_card; }

void card_ops_install(const CardOps* ops) { installed = ops; }

}  // namespace runtime
