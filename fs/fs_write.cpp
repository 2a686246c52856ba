#include "fs/fs_write.h"

#include <cstring>

#include "base/path.h"
#include "fs/current_users.h"
#include "fs/root_history.h"

using namespace base;

namespace veskfs {
namespace {

struct Folder {
    FolderEntry entries[kDirMaxEntries];
    uint32_t count;
};

// An all-zero hash or an unindexed one is an empty folder; an unreadable block fails.
bool load_folder(const Hash& h, Folder& f) {
    f.count = 0;
    if (is_zero_hash(h)) return true;
    GetObjectResult r = get_object(h, f.entries);
    if (r.status == ObjectStatus::unreadable) {
        set_write_failure(WriteFailure::damaged);
        return false;
    }
    if (r.status == ObjectStatus::decoded) f.count = r.count;
    return true;
}

int find_name(const Folder& f, std::string_view name) { return find_entry(f.entries, f.count, name, false); }

void set_name(FolderEntry& e, std::string_view name) {
    // Kept whole in memory; encode_dir cuts a new name to what the card holds.
    size_t n = name.size() < kNameField ? name.size() : kNameField;
    memset(e.name, 0, sizeof e.name);
    memcpy(e.name, name.data(), n);
    e.name_len = static_cast<uint8_t>(n);
}

bool append_entry(Folder& f, std::string_view name, bool is_folder, const Hash& h, uint16_t mode,
                  const uint8_t* user, const uint8_t* user2, uint32_t change) {
    if (f.count >= kDirMaxEntries) return false;
    FolderEntry& e = f.entries[f.count++];
    set_name(e, name);
    e.hash = h;
    e.is_folder = is_folder;
    e.mode = mode;
    memcpy(e.user, user, 16);
    memcpy(e.user2, user2, 16);
    e.change = change;
    return true;
}

// New names may be longer than the 55-byte field; their bytes stay with the caller.
struct PendingName {
    int index;
    std::string_view name;
};

ObjectResult encode_folder(const Folder& f, PendingName pending) {
    DirRecord records[kDirMaxEntries];
    for (uint32_t i = 0; i < f.count; i++) {
        const FolderEntry& e = f.entries[i];
        DirRecord& r = records[i];
        bool fresh = pending.index == static_cast<int>(i);
        r.name = fresh ? reinterpret_cast<const uint8_t*>(pending.name.data()) : e.name;
        r.name_len = fresh ? pending.name.size() : e.name_len;
        r.stored = !fresh;
        r.hash = e.hash;
        r.type = e.is_folder ? 1 : 0;
        r.mode = e.mode;
        memcpy(r.user, e.user, 16);
        memcpy(r.user2, e.user2, 16);
        r.change = e.change;
    }
    return encode_dir(records, f.count);
}

void repoint(FolderEntry& e, const Hash& h, bool is_folder) {
    e.hash = h;
    e.is_folder = is_folder;
    e.change = next_change_number();
}

// Appends a new entry whose name is already cut to what the card keeps, so that later
// look-ups by the full name find it and the encoder writes it as it is.
bool append_cut(Folder& f, std::string_view name, bool is_folder, const NewEntry& spec) {
    size_t n = stored_name_length(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    return append_entry(f, name.substr(0, n), is_folder, spec.hash, spec.mode, spec.user, spec.user2, spec.change);
}

ObjectResult encode_all(const Folder& f) { return encode_folder(f, PendingName{-1, {}}); }

// A write either commits or leaves memory as it found it: a failed one must not keep
// index positions, roots or change numbers taken. Each commit on the way moves the
// point it goes back to.
int write_depth = 0;

template <typename Body>
bool committed_or_rolled_back(Body body) {
    if (write_depth++ == 0) {
        set_write_failure(WriteFailure::none);
        mark_committed();
    }
    bool ok = body();
    if (!ok) rollback_uncommitted();
    write_depth--;
    return ok;
}

}  // namespace

NewEntry new_entry(uint8_t type, const Hash& hash, uint16_t mode) {
    NewEntry s{};
    s.type = type;
    s.hash = hash;
    memcpy(s.user, fs_user_names[0], 16);
    memcpy(s.user2, fs_user_names[1], 16);
    s.change = next_change_number();
    s.mode = mode;
    return s;
}

ObjectResult rewrite_folder(const Hash& h, const std::string_view* parts, size_t n, const NewEntry& spec,
                            bool folder_flag) {
    Folder f;
    if (!load_folder(h, f)) return {false, {}};
    std::string_view name = parts[0];
    int at = find_name(f, name);
    PendingName pending{-1, {}};
    if (n > 1) {
        if (at >= 0) {
            if (!f.entries[at].is_folder) return {false, {}};
            ObjectResult sub = rewrite_folder(f.entries[at].hash, parts + 1, n - 1, spec, folder_flag);
            if (!sub.ok) return sub;
            repoint(f.entries[at], sub.hash, true);
        } else {
            ObjectResult sub = rewrite_folder(Hash{}, parts + 1, n - 1, spec, folder_flag);
            if (!sub.ok) return sub;
            uint32_t change = next_change_number();
            if (!append_entry(f, name, true, sub.hash, kFolderMode, fs_user_names[0], fs_user_names[1], change))
                return {false, {}};
            pending = {static_cast<int>(f.count - 1), name};
        }
    } else if (at >= 0) {
        FolderEntry& e = f.entries[at];
        // A folder never replaces a file, nor a file a folder: either would drop what
        // the entry holds.
        if (e.is_folder != (spec.type == 1)) return {false, {}};
        if (folder_flag && e.is_folder) return {true, h};
        repoint(e, spec.hash, spec.type == 1);
    } else {
        if (!append_entry(f, name, spec.type == 1, spec.hash, spec.mode, spec.user, spec.user2, spec.change))
            return {false, {}};
        // The card keeps a type byte of 0 or 1; what this writer was given is kept as such.
        pending = {static_cast<int>(f.count - 1), name};
    }
    return encode_folder(f, pending);
}

bool update_tree(std::string_view path, const NewEntry& spec, bool folder_flag) {
    return committed_or_rolled_back([&] {
        std::string_view parts[kMaxComponents];
        size_t n;
        if (!split_components(path, parts, kMaxComponents, n) || n == 0) return false;
        ObjectResult root = rewrite_folder(current_root_hash(), parts, n, spec, folder_flag);
        if (!root.ok) return false;
        return commit_root(root.hash);
    });
}

bool write_file(std::string_view path, const uint8_t* data, size_t len) {
    if (!card_mounted) return false;
    return committed_or_rolled_back([&] {
        // Callers resolve and normalise: a "." or ".." left here would become a name.
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        if (path.empty() || split_path(path) != path) return false;
        size_t slash = path.rfind('/');
        if (slash != std::string_view::npos) {
            ObjectResult empty = put_object(nullptr, 0);
            if (empty.ok) update_tree(path.substr(0, slash), new_entry(1, empty.hash, kFolderMode), true);
        }
        ObjectResult content = store_content(data, len);
        if (!content.ok) return false;
        return update_tree(path, new_entry(0, content.hash, kFileMode), false);
    });
}

bool fs_commit(std::string_view folder, const Hash& folder_hash, const NewEntry& record) {
    return committed_or_rolled_back([&] {
        Folder root;
        if (!load_folder(current_root_hash(), root)) return false;
        int at = find_name(root, folder);
        PendingName pending{-1, {}};
        if (at >= 0) {
            if (!root.entries[at].is_folder) return false;
            repoint(root.entries[at], folder_hash, true);
        } else {
            if (!append_entry(root, folder, true, folder_hash, record.mode, record.user, record.user2, record.change))
                return false;
            pending = {static_cast<int>(root.count - 1), folder};
        }
        ObjectResult r = encode_folder(root, pending);
        if (!r.ok) return false;
        return commit_root(r.hash);
    });
}

bool fs_put_file(std::string_view folder, std::string_view name, const uint8_t* data, size_t len) {
    return committed_or_rolled_back([&] {
        // Both are single names: a "/" would be walked as a path by the reader but stored
        // as one name by the commit.
        if (folder.empty() || name.empty() || folder.find('/') != std::string_view::npos ||
            name.find('/') != std::string_view::npos)
            return false;
        FolderListing listing;
        read_dir_at(listing, folder);
        if (listing.status == ListStatus::unreadable) return false;
        Folder f;
        f.count = listing.status == ListStatus::nothing ? 0 : listing.count;
        memcpy(f.entries, listing.entries, sizeof(FolderEntry) * f.count);
        if (len > kBlockSize) return false;
        // Plain content that begins with a chunk tag would read back as an index: wrap it.
        ObjectResult content = has_chunk_tag(data, len, 4) ? store_chunked(data, len) : put_object(data, len);
        if (!content.ok) return false;
        int at = find_name(f, name);
        PendingName pending{-1, {}};
        if (at >= 0) {
            if (f.entries[at].is_folder) return false;
            f.entries[at].hash = content.hash;
            f.entries[at].change = next_change_number();
        } else {
            if (!append_entry(f, name, false, content.hash, kFileMode, fs_user_names[0], fs_user_names[1],
                              next_change_number()))
                return false;
            pending = {static_cast<int>(f.count - 1), name};
        }
        ObjectResult dir = encode_folder(f, pending);
        if (!dir.ok) return false;
        return fs_commit(folder, dir.hash, new_entry(1, Hash{}, kFolderMode));
    });
}

namespace {

bool single_name(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// Stores one folder's files into its listing and gives the re-encoded listing.
ObjectResult batch_folder(const Hash& listing_hash, FolderBatch& batch) {
    Folder f;
    if (!load_folder(listing_hash, f)) return {false, {}};
    for (size_t i = 0; i < batch.count; i++) {
        const BatchFile& file = batch.files[i];
        if (!single_name(file.name)) return {false, {}};
        int at = find_name(f, file.name);
        bool clash = at >= 0 && f.entries[at].is_folder;
        if (clash || (at < 0 && f.count >= kDirMaxEntries)) {
            if (batch.pass_over) continue;
            return {false, {}};
        }
        ObjectResult content = store_content(file.data, file.len);
        if (!content.ok) return {false, {}};
        if (at >= 0 && !batch.whole_entries) {
            repoint(f.entries[at], content.hash, false);
        } else {
            NewEntry spec = new_entry(0, content.hash, kFileMode);
            if (at >= 0) {
                FolderEntry& e = f.entries[at];
                e.hash = spec.hash;
                e.mode = spec.mode;
                memcpy(e.user, spec.user, 16);
                memcpy(e.user2, spec.user2, 16);
                e.change = spec.change;
            } else if (!append_cut(f, file.name, false, spec)) {
                return {false, {}};
            }
        }
        batch.written++;
    }
    return encode_all(f);
}

}  // namespace

bool fs_put_files(FolderBatch* folders, size_t count) {
    for (size_t i = 0; i < count; i++) folders[i].written = 0;
    if (!card_mounted) return false;
    bool ok = committed_or_rolled_back([&] {
        Folder root;
        if (!load_folder(current_root_hash(), root)) return false;
        for (size_t i = 0; i < count; i++) {
            FolderBatch& batch = folders[i];
            if (!single_name(batch.folder)) return false;
            int at = find_name(root, batch.folder);
            if (at >= 0 && !root.entries[at].is_folder) return false;
            ObjectResult listing = batch_folder(at >= 0 ? root.entries[at].hash : Hash{}, batch);
            if (!listing.ok || (batch.needs_a_file && batch.written == 0)) return false;
            if (at >= 0) {
                repoint(root.entries[at], listing.hash, true);
            } else if (!append_cut(root, batch.folder, true, new_entry(1, listing.hash, kFolderMode))) {
                return false;
            }
        }
        ObjectResult r = encode_all(root);
        return r.ok && commit_root(r.hash);
    });
    if (!ok)
        for (size_t i = 0; i < count; i++) folders[i].written = 0;
    return ok;
}

}  // namespace veskfs
