#include "fs/header_check.h"

#include <cstring>

#include "fs/commit_journal.h"
#include "fs/root_history.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {
namespace {

bool zero_bytes(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

// Fills the index from the committed positions; false when any of them is not one this
// system writes (that position is left out).
bool load_index(Volume& v, const uint8_t* image, uint32_t object_count, uint32_t next_block) {
    bool clean = true;
    ObjectIndex& index = v.index;
    memset(&index, 0, sizeof index);
    for (uint32_t i = 0; i < kIndexBlocks; i++) {
        const uint8_t* block = image + size_t{kIndexSector + 8 * i} * 512;
        if (block[kIndexPerBlock * kIndexEntrySize] != 0) clean = false;
        for (uint32_t k = 0; k < kIndexPerBlock; k++) {
            uint32_t p = i * kIndexPerBlock + k;
            // Positions past the count were stored after the last commit; taking them
            // would let the next object overwrite data that a committed folder names.
            if (p >= object_count) continue;
            const uint8_t* r = block + k * kIndexEntrySize;
            uint32_t at = get_le32(r + 32);
            uint16_t length = static_cast<uint16_t>(r[36] | r[37] << 8);
            if (r[38] == 0 || length > kBlockSize || at >= next_block) {
                clean = false;
                continue;
            }
            ObjectIndexEntry& e = index.entries[p];
            memcpy(e.hash.data(), r, 32);
            e.block = at;
            e.length = length;
            e.used = true;
        }
    }
    index.object_count = object_count;
    index.next_block = next_block;
    for (uint32_t p = 0; p < object_count; p++)
        if (index.entries[p].used) index_insert(v, p);
    return clean;
}

bool blank_entry(const RootHistoryEntry& e) { return is_zero_hash(e.hash) && e.parent == 0xFFFFFFFF; }

// A root worth mounting: an indexed folder object whose block reads back to its name.
bool root_readable(Volume& v, const Hash& h) {
    if (is_zero_hash(h)) return false;
    int p = find_object(v, h);
    if (p < 0) return false;
    uint32_t length = v.index.entries[p].length;
    if (length % kDirEntrySize != 0 || length / kDirEntrySize > kDirMaxEntries) return false;
    alignas(8) uint8_t block[kBlockSize];
    return read_object_block(v, static_cast<uint32_t>(p), block);
}

}  // namespace

HeaderVerdict load_header(Volume& v, const uint8_t* image) {
    if (memcmp(image, kMagic, 8) != 0) return HeaderVerdict::no_magic;
    // The superblock's padding is not checked: a format cut short (which has no journal)
    // can leave any of it torn, and nothing reads it.
    bool clean = true;
    uint32_t object_count = get_le32(image + 8);
    uint32_t next_block = get_le32(image + 12);
    uint32_t root_count = get_le32(image + 16);
    if (object_count > kMaxObjects) {
        clean = false;
        object_count = kMaxObjects;
    }
    // New objects take blocks from next_block on: they must fit in 32-bit sector numbers.
    // (A damaged volume takes no new objects, so the count still serves to read by.)
    if (uint64_t{v.start_sector} + kDataSector + 8ull * next_block + 8ull * kMaxObjects > 0xFFFFFFFFull)
        clean = false;
    if (!load_index(v, image, object_count, next_block)) clean = false;

    reset_root_history(v);
    RootHistory& h = v.history;
    uint32_t last_used = 0;  // one past the last position that is not blank
    for (uint32_t j = 0; j < kHistoryBlocks; j++) {
        const uint8_t* block = image + size_t{kHistorySector + 8 * j} * 512;
        if (!zero_bytes(block + 36 * kHistoryPerBlock, kBlockSize - 36 * kHistoryPerBlock)) clean = false;
        for (uint32_t k = 0; k < kHistoryPerBlock; k++) {
            uint32_t n = j * kHistoryPerBlock + k;
            RootHistoryEntry& e = h.entries[n];
            memcpy(e.hash.data(), block + 36 * k, 32);
            e.parent = get_le32(block + 36 * k + 32);
            if (!blank_entry(e)) last_used = n + 1;
            // Every committed root names a committed folder, so it is in the index.
            bool expected = n < root_count ? e.parent == (n == 0 ? 0xFFFFFFFF : n - 1) && find_object(v, e.hash) >= 0
                                           : blank_entry(e);
            if (!expected) clean = false;
        }
    }
    if (root_count > kMaxRoots) {
        clean = false;
        root_count = kMaxRoots;
    }
    // The newest root that checks, among the count and any roots written past it.
    uint32_t top = root_count > last_used ? root_count : last_used;
    uint32_t current = top;
    while (current > 0 && !root_readable(v, h.entries[current - 1].hash)) current--;
    if (current != root_count) clean = false;
    v.older_root = current < root_count;
    for (uint32_t n = current; n < kMaxRoots; n++) h.entries[n] = {Hash{}, 0xFFFFFFFF};
    h.root_count = current;
    h.change_counter = get_le32(image + 20);
    mark_committed(v);
    return clean ? HeaderVerdict::clean : HeaderVerdict::damaged;
}

}  // namespace veskfs
