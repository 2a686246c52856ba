#include "fs/fs_tree.h"

#include "crypto/blake3.h"
#include "fs/fs_read.h"

namespace {

void hex(std::string& out, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        out.push_back("0123456789abcdef"[p[i] >> 4]);
        out.push_back("0123456789abcdef"[p[i] & 15]);
    }
}

void walk(std::string& out, const std::string& folder, int depth) {
    FolderListing listing;
    read_dir_at(listing, folder);
    if (listing.status == 2 || listing.status == 255 || depth > 16) return;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        std::string name(reinterpret_cast<const char*>(e.name), e.name_len);
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (e.is_folder) {
            out += path + "/\n";
            walk(out, path, depth + 1);
            continue;
        }
        auto data = read_file_fs(path);
        if (!data) {
            out += path + " unreadable\n";
            continue;
        }
        uint8_t digest[32];
        blake3_hash(data->data(), data->size(), digest);
        out += path + " " + std::to_string(data->size()) + " ";
        hex(out, digest, 32);
        out += "\n";
    }
}

}  // namespace

std::string fs_tree_text(std::string_view folder) {
    std::string out;
    walk(out, std::string(folder), 0);
    return out;
}
