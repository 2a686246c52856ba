#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "fs/object_store.h"

namespace veskfs {

// Path questions about the current root of a volume. Paths are "/"-separated and
// relative to the root; a leading "/" and empty components are ignored. Nothing here
// writes to the card or prints.

enum class ListStatus : uint8_t { read = 1, nothing = 2, unreadable = 255 };

struct FolderListing {
    FolderEntry entries[kDirMaxEntries];
    uint32_t count;
    ListStatus status;
};

enum class ReadStatus : uint8_t { not_found = 0, read = 1, read_error = 2 };

struct PathObject {
    ReadStatus status;
    uint32_t length;  // the object's length from the index
};

struct DataRead {
    ReadStatus status;
    size_t written;
};

// What a path names (the numbers are the ones the readers have always answered).
enum class PathKind : uint8_t { file = 0, folder = 1, none = 2 };

// Longest path that read_path_object and read_object_data take (after a leading "/").
constexpr size_t kPathBufLen = 96;
// Components that lookup_path and update_tree keep.
constexpr size_t kMaxComponents = 16;

// The empty path is the root folder.
PathKind lookup_path(Volume& v, std::string_view path);
void read_dir_at(Volume& v, FolderListing& out, std::string_view path);
// The first (and only) block of the object that the path's entry names.
PathObject read_path_object(Volume& v, std::string_view path, uint8_t block[kBlockSize]);
// A file's content, following chunk indexes, up to capacity bytes.
DataRead read_object_data(Volume& v, std::string_view path, uint8_t* dest, size_t capacity);
bool read_chunks(Volume& v, const uint8_t* index, size_t index_len, uint8_t* dest, size_t capacity, size_t& offset);
// The whole file, or none when the path names no readable file.
std::optional<std::vector<uint8_t>> read_file_fs(Volume& v, std::string_view path);
// The whole file into out: read, not_found (no such file) or read_error (a block on the
// way failed its hash: the card is damaged there; or the mount fell back to an older
// root and the path is not in it). Nothing is rewritten either way.
ReadStatus read_file_checked(Volume& v, std::string_view path, std::vector<uint8_t>& out);

}  // namespace veskfs
