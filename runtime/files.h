#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/status.h"

namespace runtime {

// Whole-file reads, existence tests and folder listings over the card file system
// (when mounted) and the file table of the image.

struct ListingEntry {
    std::string name;
    uint8_t is_folder;
    uint64_t size;  // bytes; 0 for folders
    bool damaged = false;  // a file on the card whose blocks fail their check
};
using FolderListing = std::vector<ListingEntry>;

std::optional<std::vector<uint8_t>> read_file(std::string_view path);
// Whether a failed read of the path met damage on the card rather than no such file or
// folder: the callers then say "damaged: " and the path.
bool file_damaged(std::string_view path);
bool file_exists(std::string_view path);
bool fs_is_dir(std::string_view path);
bool fs_mkdir(std::string_view path);
// The whole file at the resolved path, on the card: ok, not_mounted when no card is, or
// why the card did not take it.
veskfs::Status file_write(std::string_view path, std::string_view bytes);
// While no card is mounted a file that is missing may be one on the card: the line that
// says so after `who` ("ls", "write_file", ...), naming `sd` until a mount has been
// tried; "" while a card is mounted.
std::string no_card_line(std::string_view who);

FolderListing list_dir(std::string_view path);
// What a folder path really is (through the card's links), for walks that must enter
// each folder once.
std::string folder_identity(std::string_view path);
void fs_list_folder(std::string_view path, FolderListing& listing);
void listing_add(FolderListing& listing, std::string_view name, uint8_t is_folder, uint64_t size, bool damaged = false);
void listing_sort(FolderListing& listing);

// A name lower-cased as listings compare names (ASCII only for text that is not UTF-8).
std::string listing_lower(std::string_view name);

}  // namespace runtime
