#include "fs/fs_read.h"

#include <cstring>

#include "base/utf8.h"
#include "fs/root_history.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {
namespace {

// The path as read_path_object takes it: one leading "/" dropped; a path longer than
// the reader's buffer is none rather than a shorter, different path.
std::optional<std::string_view> path_to_buf(std::string_view path) {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    if (path.size() > kPathBufLen) return std::nullopt;
    if (!utf8_valid(path)) return std::string_view{};
    return path;
}

// Total length that a chunk index announces, or the object's own length. A damaged
// index could announce any length: no more is taken than its hashes can cover.
uint64_t content_length(const uint8_t* block, uint32_t length) {
    if (!has_chunk_tag(block, length, 8)) return length;
    uint64_t piece = has_tag(block, length, "VBIG", 8) ? kBlockSize : kChunkedMax;
    uint64_t most = (length - 8) / 32 * piece;
    uint64_t total = get_le32(block + 4);
    return total < most ? total : most;
}

bool read_indexed(Volume& v, const Hash& h, uint8_t* block, uint32_t& length) {
    int p = find_object(v, h);
    if (p < 0) return false;
    length = v.index.entries[p].length;
    return read_object_block(v, static_cast<uint32_t>(p), block);
}

}  // namespace

PathKind lookup_path(Volume& v, std::string_view path) {
    std::string_view parts[kMaxComponents];
    size_t n;
    if (!split_components(path, parts, kMaxComponents, n)) return PathKind::none;
    if (n == 0) return PathKind::folder;
    Hash h = current_root_hash(v);
    FolderEntry entries[kDirMaxEntries];
    for (size_t i = 0; i < n; i++) {
        if (is_zero_hash(h)) return PathKind::none;
        GetObjectResult r = get_object(v, h, entries);
        if (r.status != ObjectStatus::decoded) note_damage(v);
        if (r.status != ObjectStatus::decoded || r.count == 0) return PathKind::none;
        int at = find_entry(entries, r.count, parts[i], false);
        if (at < 0) return PathKind::none;
        const FolderEntry* found = &entries[at];
        if (i + 1 == n) return found->is_folder ? PathKind::folder : PathKind::file;
        if (!found->is_folder) return PathKind::none;
        h = found->hash;
    }
    return PathKind::none;
}

namespace {

bool last_listing_fits(const Volume& v, const Hash& root, std::string_view path) {
    const ListingCache& c = v.last_listing;
    return c.valid && c.root == root && std::string_view(c.path, c.path_len) == path;
}

void keep_listing(Volume& v, const Hash& root, std::string_view path, const FolderListing& listing) {
    ListingCache& c = v.last_listing;
    c.valid = path.size() <= kPathBufLen;
    if (!c.valid) return;
    c.root = root;
    memcpy(c.path, path.data(), path.size());
    c.path_len = path.size();
    c.listing = listing;
}

// The kept listing when it is the one asked for: a file's lookup reads it in place
// rather than copy its 32 entries.
const FolderListing* kept_listing(const Volume& v, std::string_view path) {
    Hash h = current_root_hash(v);
    if (is_zero_hash(h) || !last_listing_fits(v, h, path)) return nullptr;
    return &v.last_listing.listing;
}

}  // namespace

void read_dir_at(Volume& v, FolderListing& out, std::string_view path) {
    out.count = 0;
    Hash h = current_root_hash(v);
    if (is_zero_hash(h)) {
        out.status = ListStatus::nothing;
        return;
    }
    if (last_listing_fits(v, h, path)) {
        out = v.last_listing.listing;
        return;
    }
    auto load = [&](const Hash& folder) {
        GetObjectResult r = get_object(v, folder, out.entries);
        if (r.status != ObjectStatus::decoded) {
            out.count = 0;
            // A committed folder names only indexed objects: one missing is damage too.
            out.status = ListStatus::unreadable;
            note_damage(v);
            return false;
        }
        out.count = r.count;
        return true;
    };
    if (!load(h)) return;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        int at = find_entry(out.entries, out.count, part, true);
        if (at < 0) {
            out.count = 0;
            out.status = ListStatus::nothing;
            return;
        }
        Hash next = out.entries[at].hash;
        if (!load(next)) return;
    }
    out.status = ListStatus::read;
    keep_listing(v, h, path, out);
}

namespace {

PathObject find_path_object(Volume& v, std::string_view raw, uint8_t block[kBlockSize]) {
    std::optional<std::string_view> path = path_to_buf(raw);
    if (!path) return {ReadStatus::not_found, 0};
    FolderListing listing;
    const FolderListing* folder = &listing;
    std::string_view name = *path;
    size_t slash = path->rfind('/');
    if (slash != std::string_view::npos) {
        std::string_view parent = path->substr(0, slash);
        folder = kept_listing(v, parent);
        if (!folder) {
            read_dir_at(v, listing, parent);
            folder = &listing;
        }
        if (folder->status == ListStatus::unreadable) return {ReadStatus::read_error, 0};
        if (folder->status == ListStatus::nothing || folder->count == 0) return {ReadStatus::not_found, 0};
        name = path->substr(slash + 1);
    } else {
        Hash root = current_root_hash(v);
        if (is_zero_hash(root)) return {ReadStatus::not_found, 0};
        GetObjectResult r = get_object(v, root, listing.entries);
        if (r.status != ObjectStatus::decoded) return {ReadStatus::read_error, 0};
        listing.count = r.count;
        if (listing.count == 0) return {ReadStatus::not_found, 0};
    }
    int at = find_entry(folder->entries, folder->count, name, false);
    if (at < 0) return {ReadStatus::not_found, 0};
    int p = find_object(v, folder->entries[at].hash);
    if (p < 0) return {ReadStatus::read_error, 0};
    const ObjectIndexEntry& e = v.index.entries[p];
    if (!read_object_block(v, static_cast<uint32_t>(p), block)) return {ReadStatus::read_error, e.length};
    return {ReadStatus::read, e.length};
}

}  // namespace

PathObject read_path_object(Volume& v, std::string_view path, uint8_t block[kBlockSize]) {
    PathObject po = find_path_object(v, path, block);
    if (po.status == ReadStatus::read_error) note_damage(v);
    return po;
}

bool read_chunks(Volume& v, const uint8_t* index, size_t index_len, uint8_t* dest, size_t capacity, size_t& offset) {
    if (index_len < 40) return true;
    uint64_t remaining = get_le32(index + 4);
    alignas(8) uint8_t chunk[kBlockSize];
    for (size_t i = 0; i < (index_len - 8) / 32; i++) {
        Hash h;
        memcpy(h.data(), index + 8 + 32 * i, 32);
        uint32_t len;
        if (!read_indexed(v, h, chunk, len)) return false;
        uint64_t n = remaining < len ? remaining : len;
        size_t room = offset < capacity ? capacity - offset : 0;
        size_t take = n < room ? static_cast<size_t>(n) : room;
        if (take) memcpy(dest + offset, chunk, take);
        offset += take;
        if (room < n) return true;
        remaining -= n;
    }
    return true;
}

namespace {

DataRead object_data(Volume& v, std::string_view path, uint8_t* dest, size_t capacity) {
    alignas(8) uint8_t block[kBlockSize];
    PathObject po = read_path_object(v, path, block);
    if (po.status != ReadStatus::read) return {po.status, 0};
    size_t offset = 0;
    if (has_tag(block, po.length, "VBG2", 8)) {
        alignas(8) uint8_t index[kBlockSize];
        for (size_t i = 0; i < (po.length - 8) / 32; i++) {
            Hash h;
            memcpy(h.data(), block + 8 + 32 * i, 32);
            uint32_t len;
            if (!read_indexed(v, h, index, len) || !has_tag(index, len, "VBIG", 8)) return {ReadStatus::read_error, 0};
            if (!read_chunks(v, index, len, dest, capacity, offset)) return {ReadStatus::read_error, 0};
            if (offset >= capacity) return {ReadStatus::read, offset};
        }
        return {ReadStatus::read, offset};
    }
    if (has_tag(block, po.length, "VBIG", 8)) {
        if (!read_chunks(v, block, po.length, dest, capacity, offset)) return {ReadStatus::read_error, 0};
        return {ReadStatus::read, offset};
    }
    size_t n = po.length < capacity ? po.length : capacity;
    if (n) memcpy(dest, block, n);
    return {ReadStatus::read, n};
}

}  // namespace

DataRead read_object_data(Volume& v, std::string_view path, uint8_t* dest, size_t capacity) {
    DataRead r = object_data(v, path, dest, capacity);
    if (r.status == ReadStatus::read_error) note_damage(v);
    return r;
}

namespace {

ReadStatus read_file_found(Volume& v, std::string_view path, std::vector<uint8_t>& out) {
    PathKind kind = lookup_path(v, path);
    if (kind == PathKind::folder) return ReadStatus::not_found;
    alignas(8) uint8_t block[kBlockSize] = {};
    // A path the lookup cannot follow may run through a folder whose block is damaged:
    // reading its object says which.
    PathObject po = read_path_object(v, path, block);
    if (po.status != ReadStatus::read || kind != PathKind::file)
        return po.status == ReadStatus::read ? ReadStatus::not_found : po.status;
    uint64_t size = content_length(block, po.length);
    out.resize(static_cast<size_t>(size));
    DataRead r = read_object_data(v, path, out.data(), out.size());
    if (r.status != ReadStatus::read) {
        out.clear();
        return r.status;
    }
    out.resize(r.written < out.size() ? r.written : out.size());
    return ReadStatus::read;
}

}  // namespace

ReadStatus read_file_checked(Volume& v, std::string_view path, std::vector<uint8_t>& out) {
    out.clear();
    ReadStatus s = read_file_found(v, path, out);
    // Behind a root that was lost, a missing file may be one it held.
    if (s == ReadStatus::not_found && v.older_root && lookup_path(v, path) != PathKind::folder)
        return ReadStatus::read_error;
    return s;
}

std::optional<std::vector<uint8_t>> read_file_fs(Volume& v, std::string_view path) {
    std::vector<uint8_t> out;
    if (read_file_checked(v, path, out) != ReadStatus::read) return std::nullopt;
    return out;
}

}  // namespace veskfs
