#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fs/fs_write.h"

namespace net {

// gzip and tar, as the registry serves packages: whole buffers in memory.

// Decoded output is capped: a small archive must not grow until the heap runs out.
constexpr size_t kGunzipMax = 32u << 20;

enum class GunzipStatus : uint8_t { ok, bad_header, damaged, too_large, no_memory };

// The decoded bytes of one gzip member on the kernel heap (free with kernel::heap_free),
// checked against the member's CRC-32 and length trailer.
struct GunzipResult {
    GunzipStatus status;
    uint8_t* data;  // nullptr unless ok
    size_t len;
};
GunzipResult gunzip(const uint8_t* data, size_t len);

// The regular files of a tar archive, each flattened to the part of its name after the
// last "/". Names that would not be a plain file name ("", ".", "..", a "\", a byte
// below 0x20, not UTF-8) are passed over, as are folders, links and empty files.
constexpr size_t kTarMaxFiles = 4096;
struct TarFile {
    std::string_view name;
    const uint8_t* data;
    size_t len;
};
struct TarScan {
    bool ok;  // false: the archive is cut (inside an entry, its padding, or before its two zero blocks)
    size_t count;
};
// Checks every header before anything is written; files holds kTarMaxFiles rows.
TarScan tar_scan(const uint8_t* data, size_t len, TarFile* files);

// Writes the archive's files into one folder in the root, together with the files of
// `also` (a version record), in a single commit; the card is as it was unless the
// status is ok.
enum class UntarStatus : uint8_t { ok, damaged, no_files, write_failed, no_memory };
struct UntarResult {
    UntarStatus status;
    uint32_t files;        // written into the folder
    uint32_t passed_over = 0;  // beyond the folder's 32 entries, or replaced by a later one of the same name
};
UntarResult untar_with(const uint8_t* data, size_t len, std::string_view folder, veskfs::FolderBatch* also,
                       size_t also_count);
// The same alone: the number of files written, 0 for none, -1 when the archive is
// damaged or the write failed.
long untar(const uint8_t* data, size_t len, std::string_view folder);

// Whether a name can be a file or folder name of its own: not empty, ".", "..", no "/",
// no "\" (the path readers take it for "/"), no byte below 0x20, valid UTF-8.
bool plain_name(std::string_view name);

}  // namespace net
