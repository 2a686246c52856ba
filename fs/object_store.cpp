#include "fs/object_store.h"

#include <cstring>

#include "crypto/blake3.h"
#include "fs/block_device.h"
#include "fs/commit_journal.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {

namespace {

uint16_t slot_of(const Hash& h) { return static_cast<uint16_t>((h[0] | h[1] << 8) & 0x0FFF); }

}  // namespace

bool is_zero_hash(const Hash& h) {
    for (uint8_t b : h)
        if (b) return false;
    return true;
}

size_t stored_name_length(const uint8_t* name, size_t len) {
    if (len <= kNameWritten) return len;
    size_t n = kNameWritten;
    while (n > 0 && (name[n] & 0xC0) == 0x80) n--;
    return n;
}

int find_entry(const FolderEntry* entries, uint32_t count, std::string_view name, bool folders_only) {
    auto search = [&](size_t len) {
        for (uint32_t i = 0; i < count; i++) {
            const FolderEntry& e = entries[i];
            if ((!folders_only || e.is_folder) && e.name_len == len && memcmp(e.name, name.data(), len) == 0)
                return static_cast<int>(i);
        }
        return -1;
    };
    if (name.size() <= kNameField) {
        int exact = search(name.size());
        if (exact >= 0 || name.size() <= kNameWritten) return exact;
    }
    size_t cut = stored_name_length(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    return cut == 0 ? -1 : search(cut);
}

Hash hash_bytes(const uint8_t* data, size_t len) {
    Hash h;
    blake3_hash(data, len, h.data());
    return h;
}

bool write_block(Volume& v, uint32_t sector, const uint8_t* data) {
    for (uint32_t i = 0; i < 8; i++)
        if (!sector_write(*v.device, sector + i, data + 512 * i)) return false;
    return true;
}

bool read_block(Volume& v, uint32_t sector, uint8_t* dest) { return sectors_read(*v.device, sector, 8, dest); }

uint32_t data_block_sector(const Volume& v, uint32_t block) { return v.start_sector + kDataSector + 8 * block; }

int find_object(const Volume& v, const Hash& hash) {
    const ObjectIndex& object_index = v.index;
    uint32_t slot = slot_of(hash);
    for (uint32_t probe = 0; probe < kHashSlots; probe++, slot = (slot + 1) % kHashSlots) {
        uint16_t v = object_index.slots[slot];
        if (v == 0) return -1;
        const ObjectIndexEntry& e = object_index.entries[v - 1];
        if (e.used && e.hash == hash) return v - 1;
    }
    return -1;
}

bool read_object_block(Volume& v, uint32_t position, uint8_t block[kBlockSize]) {
    const ObjectIndexEntry& e = v.index.entries[position];
    if (!read_block(v, data_block_sector(v, e.block), block)) return false;
    return hash_bytes(block, e.length) == e.hash;
}

void index_insert(Volume& v, uint32_t position) {
    ObjectIndex& object_index = v.index;
    uint32_t slot = slot_of(object_index.entries[position].hash);
    for (uint32_t probe = 0; probe < kHashSlots; probe++, slot = (slot + 1) % kHashSlots) {
        if (object_index.slots[slot] == 0) {
            object_index.slots[slot] = static_cast<uint16_t>(position + 1);
            return;
        }
    }
}

namespace {
// The limit in the text is the format's own.
constexpr char kTooLarge[] = "file too large (over 66064384 bytes)";
static_assert(kContentMax == 66064384);
constexpr char kTooManyBlocks[] = "file too large for the object index (over 16633856 bytes of distinct blocks)";
static_assert(kDistinctContentMax == 16633856);
static_assert(kDistinctContentMax / kBlockSize + (kDistinctContentMax / kBlockSize + 126) / 127 + 2 == kMaxObjects);
}  // namespace

const char* status_text(Status s) {
    switch (s) {
    case Status::object_index_full: return "card full: object index";
    case Status::history_full: return "card full: history";
    case Status::too_large: return kTooLarge;
    case Status::damaged: return "damaged folder on the path";
    case Status::too_many_blocks: return kTooManyBlocks;
    case Status::card_damaged: return "the card is damaged and mounted read-only";
    case Status::read_only: return "the card is open read-only";
    case Status::disk_full: return "card full: no room left on the disk";
    default: break;
    }
    return "";
}

void index_truncate(Volume& v, uint32_t count, uint32_t next_block) {
    ObjectIndex& object_index = v.index;
    for (uint32_t p = count; p < object_index.object_count && p < kMaxObjects; p++) object_index.entries[p] = {};
    object_index.object_count = count;
    object_index.next_block = next_block;
    memset(object_index.slots, 0, sizeof object_index.slots);
    for (uint32_t p = 0; p < count; p++)
        if (object_index.entries[p].used) index_insert(v, p);
}

void encode_index_block(const Volume& v, uint32_t i, uint8_t block[kBlockSize]) {
    const ObjectIndex& object_index = v.index;
    memset(block, 0, kBlockSize);
    for (uint32_t k = 0; k < kIndexPerBlock; k++) {
        const ObjectIndexEntry& e = object_index.entries[i * kIndexPerBlock + k];
        uint8_t* r = block + k * kIndexEntrySize;
        memcpy(r, e.hash.data(), 32);
        put_le32(r + 32, e.block);
        r[36] = static_cast<uint8_t>(e.length);
        r[37] = static_cast<uint8_t>(e.length >> 8);
        r[38] = e.used ? 1 : 0;
    }
}

ObjectResult put_object(Volume& v, const uint8_t* data, size_t len) {
    if (Status s = writable(v); s != Status::ok) return {s, {}};
    if (len > kBlockSize) return {Status::refused, {}};
    ObjectIndex& object_index = v.index;
    Hash h = hash_bytes(data, len);
    if (find_object(v, h) >= 0) return {Status::ok, h};
    if (object_index.object_count >= kMaxObjects) return {Status::object_index_full, {}};
    uint32_t b = object_index.next_block;
    // Data blocks end where the commit journal begins.
    if (uint64_t{kDataSector} + 8ull * b + 8 > kJournalSector) return {Status::object_index_full, {}};
    alignas(8) uint8_t block[kBlockSize] = {};
    if (len) memcpy(block, data, len);
    if (!write_block(v, data_block_sector(v, b), block)) return {Status::io_error, {}};
    uint32_t p = object_index.object_count;
    object_index.entries[p] = {h, b, static_cast<uint16_t>(len), true};
    object_index.object_count++;
    object_index.next_block++;
    index_insert(v, p);
    // The index reaches the card with the next commit (commit_tables).
    return {Status::ok, h};
}

bool has_tag(const uint8_t* data, size_t len, const char tag[4], size_t min_len) {
    return len >= min_len && memcmp(data, tag, 4) == 0;
}

bool has_chunk_tag(const uint8_t* data, size_t len, size_t min_len) {
    return has_tag(data, len, "VBIG", min_len) || has_tag(data, len, "VBG2", min_len);
}

namespace {
// A chunk index: tag, total length, then the hashes that store_piece gives for each piece.
template <typename StorePiece>
ObjectResult store_index(Volume& v, const char tag[4], const uint8_t* data, size_t len, size_t piece, StorePiece store_piece) {
    alignas(8) uint8_t index[kBlockSize] = {};
    memcpy(index, tag, 4);
    put_le32(index + 4, static_cast<uint32_t>(len));
    size_t n = 0;
    for (size_t at = 0; at < len; at += piece, n++) {
        size_t take = len - at < piece ? len - at : piece;
        ObjectResult r = store_piece(v, data + at, take);
        if (!r.ok()) return r;
        memcpy(index + 8 + 32 * n, r.hash.data(), 32);
    }
    return put_object(v, index, 8 + 32 * n);
}
}  // namespace

ObjectResult store_chunked(Volume& v, const uint8_t* data, size_t len) {
    if (len > kChunkedMax) return {Status::refused, {}};
    return store_index(v, "VBIG", data, len, kBlockSize, put_object);
}

ObjectResult store_content(Volume& v, const uint8_t* data, size_t len) {
    if (len <= kBlockSize) {
        // Content that looks like a chunk index would be misread later: wrap it.
        if (has_chunk_tag(data, len, 4)) return store_chunked(v, data, len);
        return put_object(v, data, len);
    }
    if (len <= kChunkedMax) return store_chunked(v, data, len);
    if (len > kContentMax) return {Status::too_large, {}};
    return store_index(v, "VBG2", data, len, kChunkedMax, store_chunked);
}

Status index_full_reason(Status s, size_t len) {
    // Content past what any card's index holds: the size is the reason, not how full
    // this card is (the positions are given back by then, so the count cannot tell).
    if (s == Status::object_index_full && len > kDistinctContentMax) return Status::too_many_blocks;
    return s;
}

ObjectResult encode_dir(Volume& v, const DirRecord* entries, size_t count) {
    if (count > kDirMaxEntries) return {Status::refused, {}};
    alignas(8) uint8_t buf[kBlockSize] = {};
    for (size_t i = 0; i < count; i++) {
        const DirRecord& e = entries[i];
        uint8_t* r = buf + kDirEntrySize * i;
        // At most 54 bytes, cut at a character boundary so a UTF-8 name stays whole.
        size_t n = e.stored ? (e.name_len > kNameField ? kNameField : e.name_len)
                            : stored_name_length(e.name, e.name_len);
        memcpy(r, e.name, n);
        memcpy(r + 55, e.hash.data(), 32);
        r[87] = e.type;
        r[88] = static_cast<uint8_t>(e.mode);
        r[89] = static_cast<uint8_t>(e.mode >> 8);
        memcpy(r + 90, e.user, 16);
        memcpy(r + 106, e.user2, 16);
        put_le32(r + 122, e.change);
    }
    return put_object(v, buf, kDirEntrySize * count);
}

GetObjectResult get_object(Volume& v, const Hash& hash, FolderEntry out[kDirMaxEntries]) {
    int p = find_object(v, hash);
    if (p < 0) return {ObjectStatus::not_indexed, 0};
    const ObjectIndexEntry& e = v.index.entries[p];
    alignas(8) uint8_t block[kBlockSize];
    if (!read_object_block(v, static_cast<uint32_t>(p), block)) return {ObjectStatus::unreadable, 0};
    uint32_t count = e.length / kDirEntrySize;
    if (count > kDirMaxEntries) count = kDirMaxEntries;
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* r = block + kDirEntrySize * i;
        FolderEntry& f = out[i];
        memcpy(f.name, r, kNameField);
        f.name_len = kNameField;
        for (uint8_t k = 0; k < kNameField; k++) {
            if (r[k] == 0) {
                f.name_len = k;
                break;
            }
        }
        memcpy(f.hash.data(), r + 55, 32);
        f.is_folder = r[87] == 1;
        f.mode = static_cast<uint16_t>(r[88] | r[89] << 8);
        memcpy(f.user, r + 90, 16);
        memcpy(f.user2, r + 106, 16);
        f.change = get_le32(r + 122);
    }
    return {ObjectStatus::decoded, count};
}

}  // namespace veskfs
