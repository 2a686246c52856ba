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

// Every write either commits a new root or leaves the volume as it found it, and
// answers ok or why not (not_mounted, a refusal after a failed commit, a limit of the
// format, io_error, or refused for a path or entry that cannot take it).

// Writes a whole file, creating missing folders on the way. The path is a normal one
// from the root (a leading "/" is allowed).
Status write_file(Volume& v, std::string_view path, const uint8_t* data, size_t len);

// Makes the path's last component the entry `spec` describes, creating missing folders,
// and commits a new root. With folder_flag set an existing folder is left as it is.
Status update_tree(Volume& v, std::string_view path, const NewEntry& spec, bool folder_flag);
ObjectResult rewrite_folder(Volume& v, const Hash& folder, const std::string_view* parts, size_t count,
                            const NewEntry& spec, bool folder_flag);
// An empty folder at the path, with the folders on the way (an existing one stays).
Status make_folder(Volume& v, std::string_view path);

// One file of at most 4,096 bytes in a folder directly in the root, then a commit.
Status fs_put_file(Volume& v, std::string_view folder, std::string_view name, const uint8_t* data, size_t len);
// Points the root's entry `folder` at a folder object and commits; `record` gives the
// user names, change number and mode of a new entry.
Status fs_commit(Volume& v, std::string_view folder, const Hash& folder_hash, const NewEntry& record);

// Several files into folders directly in the root, all made visible by one commit: the
// card is left as it was unless every folder and file could be written (a file passed
// over by its folder's rule does not fail the batch). A batch costs one root of the
// history however many files it holds.
struct BatchFile {
    std::string_view name;  // a single name: no "/"
    const uint8_t* data;
    size_t len;  // any size store_content takes
};
struct FolderBatch {
    std::string_view folder;  // an entry of the root: a folder, or missing
    const BatchFile* files;
    size_t count;
    // A replaced entry is written whole (current users, mode 0644, new change number)
    // rather than only re-pointed.
    bool whole_entries;
    // A file that finds the folder full, or a folder of its name, is passed over
    // rather than failing the batch.
    bool pass_over;
    // The batch fails when this folder would get no file at all.
    bool needs_a_file;
    uint32_t written;  // out: files of this folder written (passed-over ones not)
};
Status fs_put_files(Volume& v, FolderBatch* folders, size_t count);

// A NewEntry with the volume's user names and a fresh change number.
NewEntry new_entry(Volume& v, uint8_t type, const Hash& hash, uint16_t mode);

}  // namespace veskfs
