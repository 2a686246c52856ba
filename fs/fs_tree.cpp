#include "fs/fs_tree.h"

#include <map>
#include <optional>

#include "crypto/blake3.h"
#include "fs/fs_read.h"
#include "fs/root_history.h"
#include "fs/volume.h"

namespace veskfs {
namespace {

void hex(std::string& out, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        out.push_back("0123456789abcdef"[p[i] >> 4]);
        out.push_back("0123456789abcdef"[p[i] & 15]);
    }
}

// What one walk has seen: each folder object is expanded once (a later entry naming it,
// or a folder that contains itself, is listed as a reference to the first path), and
// each file object is read and hashed once. A small card whose folders name one
// another many times over therefore costs one pass over its distinct objects.
struct Walk {
    std::string out;
    struct Seen {
        std::string path;  // where it was listed first
        bool empty;        // an empty folder is listed plainly wherever it appears
    };
    std::map<Hash, Seen> folders;
    std::map<Hash, std::optional<std::string>> files;  // file object -> " SIZE HASH"
};

// The folder's entries, and below them theirs; answers how many entries it has.
uint32_t walk(Volume& v, Walk& w, const std::string& folder, int depth) {
    FolderListing listing;
    read_dir_at(v, listing, folder);
    if (listing.status != ListStatus::read || depth > 16) return 0;
    for (uint32_t i = 0; i < listing.count; i++) {
        const FolderEntry& e = listing.entries[i];
        std::string name(reinterpret_cast<const char*>(e.name), e.name_len);
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (e.is_folder) {
            auto [seen, first] = w.folders.try_emplace(e.hash, Walk::Seen{path, false});
            if (!first && !seen->second.empty) {
                w.out += path + "/ same as " + seen->second.path + "/\n";
                continue;
            }
            w.out += path + "/\n";
            if (first) seen->second.empty = walk(v, w, path, depth + 1) == 0;
            continue;
        }
        auto [known, first] = w.files.try_emplace(e.hash);
        if (first) {
            if (auto data = read_file_fs(v, path)) {
                uint8_t digest[32];
                blake3_hash(data->data(), data->size(), digest);
                std::string line(" ");
                line.append(std::to_string(data->size())).append(" ");
                hex(line, digest, 32);
                known->second = std::move(line);
            }
        }
        w.out += path + (known->second ? *known->second : std::string(" unreadable")) + "\n";
    }
    return listing.count;
}

}  // namespace

std::string fs_tree_text(Volume& v, std::string_view folder) {
    Walk w;
    if (folder.empty() || folder == "/") w.folders.emplace(current_root_hash(v), Walk::Seen{"", false});
    walk(v, w, std::string(folder), 0);
    return w.out;
}

}  // namespace veskfs
