#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/fs_read.h"
#include "fs/status.h"

namespace runtime {

// The card file system as the file layer sees it: one narrow table of operations.
// The default is veskfs (answering as an unmounted card until it is mounted); tests
// install a table of their own.
struct CardDirEntry {
    std::string name;
    uint8_t is_folder;
};

struct CardOps {
    bool (*mounted)();
    veskfs::PathKind (*lookup_path)(std::string_view path);
    std::optional<std::vector<uint8_t>> (*read_file)(std::string_view path);
    // A folder's entries; false for a failure mark (missing object, empty file system).
    // The empty path is the latest root folder.
    bool (*read_dir)(std::string_view path, std::vector<CardDirEntry>& out);
    // The first block of the object at a path (found flag, object length, bytes).
    bool (*read_object_head)(std::string_view path, uint64_t& length, std::vector<uint8_t>& head);
    // Makes a folder at the path; false when the card layer fails.
    bool (*make_folder)(std::string_view path);
    // Writes a whole file at a resolved path, making the folders on the way; answers ok
    // or why not.
    veskfs::Status (*write_file)(std::string_view path, const uint8_t* data, size_t len);
    // Whether the file or folder at a path cannot be read because a block on the way
    // failed its check (damage, not absence); nullptr for cards that cannot tell.
    bool (*damaged)(std::string_view path);
    // Where a folder path really leads, so that a walk can tell a folder met again
    // through a link; nullptr for cards without links (a path is its own identity).
    std::string (*real_path)(std::string_view path);
};

// The bytes of a path the card layer reads; longer paths are cut by it.
constexpr size_t kCardPathLimit = 96;

const CardOps& card_ops();
// nullptr goes back to the default.
void card_ops_install(const CardOps* ops);

}  // namespace runtime
