#include "fs/fs_write.h"

#include <cstring>

#include "base/path.h"
#include "fs/current_users.h"
#include "fs/root_history.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {
namespace {

struct Folder {
    FolderEntry entries[kDirMaxEntries];
    uint32_t count;
};

// An all-zero hash is an empty folder. A folder that cannot be read, or that is not in
// the index at all (a committed folder names only indexed objects), is damage: writing
// over it as if it were empty would drop everything it holds.
Status load_folder(Volume& v, const Hash& h, Folder& f) {
    f.count = 0;
    if (is_zero_hash(h)) return Status::ok;
    GetObjectResult r = get_object(v, h, f.entries);
    if (r.status != ObjectStatus::decoded) {
        note_damage(v);
        return Status::damaged;
    }
    f.count = r.count;
    return Status::ok;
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

ObjectResult encode_folder(Volume& v, const Folder& f, PendingName pending) {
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
    return encode_dir(v, records, f.count);
}

void repoint(Volume& v, FolderEntry& e, const Hash& h, bool is_folder) {
    e.hash = h;
    e.is_folder = is_folder;
    e.change = next_change_number(v);
}

// Appends a new entry whose name is already cut to what the card keeps, so that later
// look-ups by the full name find it and the encoder writes it as it is.
bool append_cut(Folder& f, std::string_view name, bool is_folder, const NewEntry& spec) {
    size_t n = stored_name_length(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    return append_entry(f, name.substr(0, n), is_folder, spec.hash, spec.mode, spec.user, spec.user2, spec.change);
}

ObjectResult encode_all(Volume& v, const Folder& f) { return encode_folder(v, f, PendingName{-1, {}}); }

// A write either commits or leaves memory as it found it: a failed one must not keep
// index positions, roots or change numbers taken. Each commit on the way moves the
// point it goes back to. A volume that does not take writes answers why at once.
template <typename Body>
Status committed_or_rolled_back(Volume& v, Body body) {
    if (Status s = writable(v); s != Status::ok) return s;
    if (v.write_depth++ == 0) mark_committed(v);
    Status s = body();
    if (s != Status::ok) rollback_uncommitted(v);
    v.write_depth--;
    return s;
}

}  // namespace

NewEntry new_entry(Volume& v, uint8_t type, const Hash& hash, uint16_t mode) {
    NewEntry s{};
    s.type = type;
    s.hash = hash;
    memcpy(s.user, v.users[0], 16);
    memcpy(s.user2, v.users[1], 16);
    s.change = next_change_number(v);
    s.mode = mode;
    return s;
}

ObjectResult rewrite_folder(Volume& v, const Hash& h, const std::string_view* parts, size_t n,
                            const NewEntry& spec, bool folder_flag) {
    Folder f;
    if (Status s = load_folder(v, h, f); s != Status::ok) return {s, {}};
    std::string_view name = parts[0];
    int at = find_name(f, name);
    PendingName pending{-1, {}};
    if (n > 1) {
        if (at >= 0) {
            if (!f.entries[at].is_folder) return {Status::refused, {}};
            ObjectResult sub = rewrite_folder(v, f.entries[at].hash, parts + 1, n - 1, spec, folder_flag);
            if (!sub.ok()) return sub;
            repoint(v, f.entries[at], sub.hash, true);
        } else {
            ObjectResult sub = rewrite_folder(v, Hash{}, parts + 1, n - 1, spec, folder_flag);
            if (!sub.ok()) return sub;
            uint32_t change = next_change_number(v);
            if (!append_entry(f, name, true, sub.hash, kFolderMode, v.users[0], v.users[1], change))
                return {Status::refused, {}};
            pending = {static_cast<int>(f.count - 1), name};
        }
    } else if (at >= 0) {
        FolderEntry& e = f.entries[at];
        // A folder never replaces a file, nor a file a folder: either would drop what
        // the entry holds.
        if (e.is_folder != (spec.type == 1)) return {Status::refused, {}};
        if (folder_flag && e.is_folder) return {Status::ok, h};
        repoint(v, e, spec.hash, spec.type == 1);
    } else {
        if (!append_entry(f, name, spec.type == 1, spec.hash, spec.mode, spec.user, spec.user2, spec.change))
            return {Status::refused, {}};
        // The card keeps a type byte of 0 or 1; what this writer was given is kept as such.
        pending = {static_cast<int>(f.count - 1), name};
    }
    return encode_folder(v, f, pending);
}

Status update_tree(Volume& v, std::string_view path, const NewEntry& spec, bool folder_flag) {
    return committed_or_rolled_back(v, [&] {
        std::string_view parts[kMaxComponents];
        size_t n;
        if (!split_components(path, parts, kMaxComponents, n) || n == 0) return Status::refused;
        ObjectResult root = rewrite_folder(v, current_root_hash(v), parts, n, spec, folder_flag);
        if (!root.ok()) return root.status;
        return commit_root(v, root.hash);
    });
}

// An empty folder is the empty object.
Status make_folder(Volume& v, std::string_view path) {
    ObjectResult empty = put_object(v, nullptr, 0);
    if (!empty.ok()) return empty.status;
    return update_tree(v, path, new_entry(v, 1, empty.hash, kFolderMode), true);
}

Status write_file(Volume& v, std::string_view path, const uint8_t* data, size_t len) {
    return committed_or_rolled_back(v, [&] {
        // Callers resolve and normalise: a "." or ".." left here would become a name.
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        if (path.empty() || split_path(path) != path) return Status::refused;
        size_t slash = path.rfind('/');
        // The file's own commit below answers for any other failure here; damage found on
        // the way is the answer, and nothing of the file is stored past it.
        if (slash != std::string_view::npos)
            if (Status s = make_folder(v, path.substr(0, slash)); s == Status::damaged) return s;
        ObjectResult content = store_content(v, data, len);
        if (!content.ok()) return index_full_reason(content.status, len);
        return index_full_reason(update_tree(v, path, new_entry(v, 0, content.hash, kFileMode), false), len);
    });
}

Status fs_commit(Volume& v, std::string_view folder, const Hash& folder_hash, const NewEntry& record) {
    return committed_or_rolled_back(v, [&] {
        Folder root;
        if (Status s = load_folder(v, current_root_hash(v), root); s != Status::ok) return s;
        int at = find_name(root, folder);
        PendingName pending{-1, {}};
        if (at >= 0) {
            if (!root.entries[at].is_folder) return Status::refused;
            repoint(v, root.entries[at], folder_hash, true);
        } else {
            if (!append_entry(root, folder, true, folder_hash, record.mode, record.user, record.user2, record.change))
                return Status::refused;
            pending = {static_cast<int>(root.count - 1), folder};
        }
        ObjectResult r = encode_folder(v, root, pending);
        if (!r.ok()) return r.status;
        return commit_root(v, r.hash);
    });
}

Status fs_put_file(Volume& v, std::string_view folder, std::string_view name, const uint8_t* data, size_t len) {
    return committed_or_rolled_back(v, [&] {
        // Both are single names: a "/" would be walked as a path by the reader but stored
        // as one name by the commit.
        if (folder.empty() || name.empty() || folder.find('/') != std::string_view::npos ||
            name.find('/') != std::string_view::npos)
            return Status::refused;
        FolderListing listing;
        read_dir_at(v, listing, folder);
        if (listing.status == ListStatus::unreadable) return Status::damaged;
        Folder f;
        f.count = listing.status == ListStatus::nothing ? 0 : listing.count;
        memcpy(f.entries, listing.entries, sizeof(FolderEntry) * f.count);
        if (len > kBlockSize) return Status::refused;
        // Plain content that begins with a chunk tag would read back as an index: wrap it.
        ObjectResult content = has_chunk_tag(data, len, 4) ? store_chunked(v, data, len) : put_object(v, data, len);
        if (!content.ok()) return content.status;
        int at = find_name(f, name);
        PendingName pending{-1, {}};
        if (at >= 0) {
            if (f.entries[at].is_folder) return Status::refused;
            f.entries[at].hash = content.hash;
            f.entries[at].change = next_change_number(v);
        } else {
            if (!append_entry(f, name, false, content.hash, kFileMode, v.users[0], v.users[1], next_change_number(v)))
                return Status::refused;
            pending = {static_cast<int>(f.count - 1), name};
        }
        ObjectResult dir = encode_folder(v, f, pending);
        if (!dir.ok()) return dir.status;
        return fs_commit(v, folder, dir.hash, new_entry(v, 1, Hash{}, kFolderMode));
    });
}

namespace {

bool single_name(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// Stores one folder's files into its listing and gives the re-encoded listing.
ObjectResult batch_folder(Volume& v, const Hash& listing_hash, FolderBatch& batch) {
    Folder f;
    if (Status s = load_folder(v, listing_hash, f); s != Status::ok) return {s, {}};
    for (size_t i = 0; i < batch.count; i++) {
        const BatchFile& file = batch.files[i];
        if (!single_name(file.name)) return {Status::refused, {}};
        int at = find_name(f, file.name);
        bool clash = at >= 0 && f.entries[at].is_folder;
        if (clash || (at < 0 && f.count >= kDirMaxEntries)) {
            if (batch.pass_over) continue;
            return {Status::refused, {}};
        }
        ObjectResult content = store_content(v, file.data, file.len);
        if (!content.ok()) return content;
        if (at >= 0 && !batch.whole_entries) {
            repoint(v, f.entries[at], content.hash, false);
        } else {
            NewEntry spec = new_entry(v, 0, content.hash, kFileMode);
            if (at >= 0) {
                FolderEntry& e = f.entries[at];
                e.hash = spec.hash;
                e.mode = spec.mode;
                memcpy(e.user, spec.user, 16);
                memcpy(e.user2, spec.user2, 16);
                e.change = spec.change;
            } else if (!append_cut(f, file.name, false, spec)) {
                return {Status::refused, {}};
            }
        }
        batch.written++;
    }
    return encode_all(v, f);
}

}  // namespace

Status fs_put_files(Volume& v, FolderBatch* folders, size_t count) {
    for (size_t i = 0; i < count; i++) folders[i].written = 0;
    Status status = committed_or_rolled_back(v, [&] {
        Folder root;
        if (Status s = load_folder(v, current_root_hash(v), root); s != Status::ok) return s;
        for (size_t i = 0; i < count; i++) {
            FolderBatch& batch = folders[i];
            if (!single_name(batch.folder)) return Status::refused;
            int at = find_name(root, batch.folder);
            if (at >= 0 && !root.entries[at].is_folder) return Status::refused;
            ObjectResult listing = batch_folder(v, at >= 0 ? root.entries[at].hash : Hash{}, batch);
            if (!listing.ok()) return listing.status;
            if (batch.needs_a_file && batch.written == 0) return Status::refused;
            if (at >= 0) {
                repoint(v, root.entries[at], listing.hash, true);
            } else if (!append_cut(root, batch.folder, true, new_entry(v, 1, listing.hash, kFolderMode))) {
                return Status::refused;
            }
        }
        ObjectResult r = encode_all(v, root);
        return r.ok() ? commit_root(v, r.hash) : r.status;
    });
    if (status != Status::ok)
        for (size_t i = 0; i < count; i++) folders[i].written = 0;
    return status;
}

}  // namespace veskfs
