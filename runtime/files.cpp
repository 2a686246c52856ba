#include "runtime/files.h"

#include <algorithm>

#include "fs/storage_mount.h"
#include "runtime/embedded_files.h"
#include "runtime/files_card.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"
#include "runtime/unicode.h"
#include "runtime/value_object.h"

using namespace base;

namespace runtime {

using veskfs::PathKind;

namespace {

constexpr size_t kCardFolderEntryLimit = 4096;

std::vector<uint8_t> copy_of(std::span<const uint8_t> bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string_view table_folder(std::string_view candidate) {
    while (candidate.size() >= 2 && candidate[0] == '.' && candidate[1] == '/') candidate.remove_prefix(2);
    while (!candidate.empty() && candidate.back() == '/') candidate.remove_suffix(1);
    if (candidate == ".") return {};
    return candidate;
}

void list_table_folder(std::string_view candidate, FolderListing& listing) {
    std::string_view folder = table_folder(candidate);
    for (uint32_t i = 0; i < embedded_count(); i++) {
        std::string_view path = embedded_row(i).path;
        std::string_view rest;
        if (folder.empty()) {
            rest = path;
        } else if (path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
                   path[folder.size()] == '/') {
            rest = path.substr(folder.size() + 1);
        } else {
            continue;
        }
        size_t slash = rest.find('/');
        if (slash != std::string_view::npos) {
            listing_add(listing, rest.substr(0, slash), 1, 0);
            continue;
        }
        auto found = embedded_lookup(path_child(candidate, rest));
        listing_add(listing, rest, 0, found ? found->size() : 0);
    }
}

// Big files keep their total size after a 4-byte tag in their first block. None when
// the first block cannot be read.
std::optional<uint64_t> card_file_size(std::string_view path) {
    uint64_t length = 0;
    std::vector<uint8_t> head;
    if (!card_ops().read_object_head(path, length, head)) return std::nullopt;
    if (head.size() >= 8 && (std::equal(head.begin(), head.begin() + 4, "VBIG") ||
                             std::equal(head.begin(), head.begin() + 4, "VBG2")))
        return uint64_t{head[4]} | uint64_t{head[5]} << 8 | uint64_t{head[6]} << 16 | uint64_t{head[7]} << 24;
    return length;
}

// A file is read whole: in a run with a heap budget, one larger than the budget leaves
// ends the run out of memory before anything is allocated for it.
bool card_file_fits(std::string_view path) {
    return run_context().heap_limit == 0 || value_budget_room(card_file_size(path).value_or(0) + 1);
}

}  // namespace

std::string listing_lower(std::string_view name) {
    if (utf8_valid(name)) return uni_to_lower(name);
    std::string out(name);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return out;
}

std::optional<std::vector<uint8_t>> read_file(std::string_view path) {
    std::string n = split_path(path);
    std::string r = resolve_path(n);
    const CardOps& card = card_ops();
    if (card.mounted()) {
        if (!card_file_fits(r)) return std::nullopt;
        auto bytes = card.read_file(r);
        if (!bytes && r != n) {
            if (!card_file_fits(n)) return std::nullopt;
            bytes = card.read_file(n);
        }
        if (bytes) return bytes;
    }
    auto found = embedded_lookup(n);
    if (!found) found = embedded_lookup(r);
    if (!found || !value_budget_room(found->size())) return std::nullopt;
    return copy_of(*found);
}

bool file_damaged(std::string_view path) {
    const CardOps& card = card_ops();
    if (!card.mounted() || !card.damaged) return false;
    std::string n = split_path(path);
    std::string r = resolve_path(n);
    return card.damaged(r) || (r != n && card.damaged(n));
}

bool file_exists(std::string_view path) {
    std::string n = split_path(path);
    std::string r = resolve_path(n);
    const CardOps& card = card_ops();
    if (card.mounted() && (card.lookup_path(r) != PathKind::none || card.lookup_path(n) != PathKind::none)) return true;
    return embedded_lookup(n) || embedded_is_dir(n) || embedded_lookup(r);
}

bool fs_is_dir(std::string_view path) {
    std::string n = split_path(path);
    if (n.empty()) return true;
    std::string r = resolve_path(n);
    const CardOps& card = card_ops();
    if (card.mounted() && (card.lookup_path(r) == PathKind::folder || card.lookup_path(n) == PathKind::folder)) return true;
    return embedded_is_dir(n) || embedded_is_dir(r);
}

bool fs_mkdir(std::string_view path) {
    const CardOps& card = card_ops();
    if (!card.mounted()) return false;
    return card.make_folder(resolve_path(path));
}

veskfs::Status file_write(std::string_view path, std::string_view bytes) {
    const CardOps& card = card_ops();
    if (!card.mounted()) return veskfs::Status::not_mounted;
    std::string r = resolve_path(path);
    if (r.empty()) return veskfs::Status::refused;
    return card.write_file(r, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string no_card_line(std::string_view who) {
    if (card_ops().mounted()) return "";
    return std::string(who) + (veskfs::storage_mount_tried()
                                   ? ": no SD card is mounted -- only the image's own files are here\n"
                                   : ": no SD card is mounted -- `sd` mounts it; until then only the image's own files are here\n");
}

FolderListing list_dir(std::string_view path) {
    std::string n = split_path(path);
    std::string r = resolve_path(n);
    FolderListing listing;
    if (card_ops().mounted()) {
        fs_list_folder(r, listing);
        if (r != n) fs_list_folder(n, listing);
    }
    list_table_folder(n, listing);
    if (r != n) list_table_folder(r, listing);
    if (listing.size() >= 2) listing_sort(listing);
    return listing;
}

std::string folder_identity(std::string_view path) {
    std::string r = resolve_path(split_path(path));
    const CardOps& card = card_ops();
    if (card.mounted() && card.real_path) {
        std::string real = card.real_path(r);
        if (!real.empty()) return real;
    }
    return r;
}

void fs_list_folder(std::string_view path, FolderListing& listing) {
    // The card layer would keep only the first bytes of a longer path and could list
    // some other folder (the root when the cut breaks a character): list nothing.
    if (path.size() > kCardPathLimit) return;
    std::vector<CardDirEntry> entries;
    if (!card_ops().read_dir(path, entries)) return;
    size_t count = std::min(entries.size(), kCardFolderEntryLimit);
    for (size_t i = 0; i < count; i++) {
        const CardDirEntry& e = entries[i];
        if (e.name.empty() || e.name[0] == '.' || !utf8_valid(e.name)) continue;
        if (e.is_folder) {
            listing_add(listing, e.name, 1, 0);
            continue;
        }
        std::string file = path_child(path, e.name);
        std::optional<uint64_t> size = card_file_size(file);
        // A file its folder names whose first block does not read is damage, not 0 bytes.
        bool damaged = !size && card_ops().damaged && card_ops().damaged(file);
        listing_add(listing, e.name, 0, size.value_or(0), damaged);
    }
}

void listing_add(FolderListing& listing, std::string_view name, uint8_t is_folder, uint64_t size, bool damaged) {
    if (name.empty() || name[0] == '.') return;
    for (const ListingEntry& e : listing)
        if (e.name == name) return;
    listing.push_back(ListingEntry{std::string(name), is_folder, size, damaged});
}

void listing_sort(FolderListing& listing) {
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(listing.size());
    for (size_t i = 0; i < listing.size(); i++) keys.emplace_back(listing_lower(listing[i].name), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        bool fa = listing[a.second].is_folder, fb = listing[b.second].is_folder;
        if (fa != fb) return fa;
        return a.first < b.first;  // bytewise, a prefix first
    });
    FolderListing sorted;
    sorted.reserve(listing.size());
    for (auto& k : keys) sorted.push_back(std::move(listing[k.second]));
    listing = std::move(sorted);
}

}  // namespace runtime
