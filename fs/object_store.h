#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_order.h"
#include "fs/status.h"

namespace veskfs {

// The veskfs object store: 4 KiB blocks over the card's sectors, the in-memory object
// index, and objects named by the BLAKE3 digest of their bytes.
//
// Area map in sectors from the base: superblock at 0, index block i at 8 + 8 i (39),
// root history block k at 320 + 8 k (9), data block n at 392 + 8 n.

using Hash = std::array<uint8_t, 32>;

constexpr uint32_t kBlockSize = 4096;
constexpr uint32_t kIndexBlocks = 39;
constexpr uint32_t kIndexPerBlock = 105;
constexpr uint32_t kIndexEntrySize = 39;
constexpr uint32_t kMaxObjects = kIndexBlocks * kIndexPerBlock;  // 4,095
constexpr uint32_t kHashSlots = 4096;
constexpr uint32_t kIndexSector = 8;
constexpr uint32_t kHistorySector = 320;
constexpr uint32_t kDataSector = 392;
constexpr uint32_t kHeaderBlocks = kDataSector / 8;  // superblock, index and history
constexpr uint32_t kDirEntrySize = 126;
constexpr uint32_t kDirMaxEntries = 32;
constexpr uint32_t kNameField = 55;
constexpr uint32_t kNameWritten = 54;
constexpr uint32_t kChunkedMax = 127 * kBlockSize;        // 520,192: one VBIG
constexpr uint32_t kContentMax = 127 * kChunkedMax;       // 66,064,384: one VBG2
// Every block, chunk index and folder takes one of the 4,095 index positions: n distinct
// blocks need n + ceil(n / 127) + 2 (with the VBG2 and the root folder), so no card,
// however empty, stores content of more than 4,061 distinct blocks.
constexpr uint32_t kDistinctContentMax = 4061 * kBlockSize;  // 16,633,856
constexpr char kMagic[8] = {'V', 'S', 'K', 'V', 'S', 'K', 'F', 'S'};

struct Volume;

struct ObjectIndexEntry {
    Hash hash;
    uint32_t block;
    uint16_t length;
    bool used;
};

struct ObjectIndex {
    ObjectIndexEntry entries[kMaxObjects];
    uint32_t object_count;
    uint32_t next_block;
    uint16_t slots[kHashSlots];  // 0 empty, v names position v - 1
};

// One decoded directory record.
struct FolderEntry {
    uint8_t name[kNameField];
    uint8_t name_len;  // bytes before the first zero, 55 when none is zero
    Hash hash;
    bool is_folder;    // the card's type byte is 1
    uint16_t mode;
    uint8_t user[16];
    uint8_t user2[16];
    uint32_t change;
};

// What encode_dir writes for one entry.
struct DirRecord {
    const uint8_t* name;
    size_t name_len;
    Hash hash;
    uint8_t type;  // 1 folder, 0 file
    uint16_t mode;
    uint8_t user[16];
    uint8_t user2[16];
    uint32_t change;
    bool stored;  // a name read from the card: written back byte for byte (up to 55)
};

struct ObjectResult {
    Status status;
    Hash hash;
    bool ok() const { return status == Status::ok; }
};

enum class ObjectStatus : uint8_t { not_indexed = 0, decoded = 1, unreadable = 2 };

struct GetObjectResult {
    ObjectStatus status;
    uint32_t count;
};

bool is_zero_hash(const Hash& h);

// How many bytes of a new name a folder entry keeps: at most 54, cut at a UTF-8
// character boundary.
size_t stored_name_length(const uint8_t* name, size_t len);
// The first entry named `name`; when none has exactly that name, a name too long for
// the card matches the entry holding its stored form. -1 when none (or no folder, with
// folders_only).
int find_entry(const FolderEntry* entries, uint32_t count, std::string_view name, bool folders_only);
Hash hash_bytes(const uint8_t* data, size_t len);

// Whole 4 KiB blocks at an absolute sector of the volume's device.
bool write_block(Volume& v, uint32_t sector, const uint8_t* data);
bool read_block(Volume& v, uint32_t sector, uint8_t* dest);
uint32_t data_block_sector(const Volume& v, uint32_t block);

// Index position of an object, or -1.
int find_object(const Volume& v, const Hash& hash);
// Reads the data block of index position p and checks the object's bytes against its
// name: a block that cannot be read or no longer hashes to it is a read error.
bool read_object_block(Volume& v, uint32_t position, uint8_t block[kBlockSize]);
// Adds position p to the hash slots (mount and put_object).
void index_insert(Volume& v, uint32_t position);
// Index block i as the card holds it: 105 records of 39 bytes, then a zero byte.
void encode_index_block(const Volume& v, uint32_t i, uint8_t block[kBlockSize]);

// Forgets positions from `count` on and rebuilds the hash slots (a failed write).
void index_truncate(Volume& v, uint32_t count, uint32_t next_block);

// Stores objects; nothing reaches the index on the card before the next commit.
ObjectResult put_object(Volume& v, const uint8_t* data, size_t len);
ObjectResult store_content(Volume& v, const uint8_t* data, size_t len);
// A failed write of `len` bytes: object_index_full becomes too_many_blocks when the
// content alone is past what the index can hold.
Status index_full_reason(Status s, size_t len);
ObjectResult store_chunked(Volume& v, const uint8_t* data, size_t len);
ObjectResult encode_dir(Volume& v, const DirRecord* entries, size_t count);
GetObjectResult get_object(Volume& v, const Hash& hash, FolderEntry out[kDirMaxEntries]);

// Tag of a chunk index ("VBIG" or "VBG2") at the start of content of at least min_len bytes.
bool has_tag(const uint8_t* data, size_t len, const char tag[4], size_t min_len);
bool has_chunk_tag(const uint8_t* data, size_t len, size_t min_len);

}  // namespace veskfs
