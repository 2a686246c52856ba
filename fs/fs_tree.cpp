#include "fs/fs_tree.h"

#include <algorithm>
#include <vector>

#include "crypto/blake3.h"
#include "fs/fs_read.h"
#include "fs/root_history.h"

namespace veskfs {
namespace {

void hex(std::string& out, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        out.push_back("0123456789abcdef"[p[i] >> 4]);
        out.push_back("0123456789abcdef"[p[i] & 15]);
    }
}

// `on_path` holds the folder objects from the start down to this folder: a folder that
// (through any depth) contains itself is listed but not entered again.
void walk(std::string& out, const std::string& folder, int depth, std::vector<Hash>& on_path) {
    FolderListing listing;
    read_dir_at(listing, folder);
    if (listing.status != ListStatus::read || depth > 16) return;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        std::string name(reinterpret_cast<const char*>(e.name), e.name_len);
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (e.is_folder) {
            out += path + "/\n";
            if (std::find(on_path.begin(), on_path.end(), e.hash) != on_path.end()) continue;
            on_path.push_back(e.hash);
            walk(out, path, depth + 1, on_path);
            on_path.pop_back();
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
    std::vector<Hash> on_path;
    if (folder.empty() || folder == "/") on_path.push_back(current_root_hash());
    walk(out, std::string(folder), 0, on_path);
    return out;
}

}  // namespace veskfs
