#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fs/fs_read.h"
#include "fs/object_store.h"

namespace veskfs {

// Copy-on-write commits: new objects, then the root history, then the superblock.

// What a writer wants an entry to become.
struct NewEntry {
    uint8_t type;  // 1 folder, 0 file
    Hash hash;
    uint8_t user[16];
    uint8_t user2[16];
    uint32_t change;
    uint16_t mode;
};

constexpr uint16_t kFolderMode = 0755;
constexpr uint16_t kFileMode = 0644;

// Writes a whole file, creating missing folders on the way; false when not mounted or
// a write fails. The path is a normal one from the root (a leading "/" is allowed).
bool write_file(std::string_view path, const uint8_t* data, size_t len);

// Makes the path's last component the entry `spec` describes, creating missing folders,
// and commits a new root. With folder_flag set an existing folder is left as it is.
bool update_tree(std::string_view path, const NewEntry& spec, bool folder_flag);
ObjectResult rewrite_folder(const Hash& folder, const std::string_view* parts, size_t count, const NewEntry& spec,
                            bool folder_flag);

// One file of at most 4,096 bytes in a folder directly in the root, then a commit.
bool fs_put_file(std::string_view folder, std::string_view name, const uint8_t* data, size_t len);
// Points the root's entry `folder` at a folder object and commits; `record` gives the
// user names, change number and mode of a new entry.
bool fs_commit(std::string_view folder, const Hash& folder_hash, const NewEntry& record);

// A NewEntry with the current user names and a fresh change number.
NewEntry new_entry(uint8_t type, const Hash& hash, uint16_t mode);

}  // namespace veskfs
