#include "fs/root_history.h"

#include <cstring>

#include "fs/commit_journal.h"
#include "fs/volume.h"

using namespace base;

namespace veskfs {

Hash current_root_hash(const Volume& v) {
    const RootHistory& h = v.history;
    if (h.root_count == 0 || h.root_count > kMaxRoots) return Hash{};
    return h.entries[h.root_count - 1].hash;
}

uint32_t next_change_number(Volume& v) { return v.history.change_counter++; }

void reset_root_history(Volume& v) {
    v.history.root_count = 0;
    v.history.change_counter = 0;
    for (RootHistoryEntry& e : v.history.entries) e = {Hash{}, 0xFFFFFFFF};
}

void encode_history_block(const Volume& v, uint32_t j, uint8_t block[kBlockSize]) {
    memset(block, 0, kBlockSize);
    for (uint32_t k = 0; k < kHistoryPerBlock; k++) {
        const RootHistoryEntry& e = v.history.entries[j * kHistoryPerBlock + k];
        memcpy(block + 36 * k, e.hash.data(), 32);
        put_le32(block + 36 * k + 32, e.parent);
    }
}

void encode_superblock(const Volume& v, uint8_t block[kBlockSize]) {
    memset(block, 0, kBlockSize);
    memcpy(block, kMagic, 8);
    put_le32(block + 8, v.index.object_count);
    put_le32(block + 12, v.index.next_block);
    put_le32(block + 16, v.history.root_count);
    put_le32(block + 20, v.history.change_counter);
}

bool flush_tables(Volume& v) {
    alignas(8) uint8_t block[kBlockSize];
    for (uint32_t j = 0; j < kHistoryBlocks; j++) {
        encode_history_block(v, j, block);
        if (!write_block(v, v.start_sector + kHistorySector + 8 * j, block)) return false;
    }
    return true;
}

Status commit_root(Volume& v, const Hash& root) {
    if (Status s = writable(v); s != Status::ok) return s;
    RootHistory& h = v.history;
    if (h.root_count >= kMaxRoots) return Status::history_full;
    uint32_t n = h.root_count;
    h.entries[n] = {root, n == 0 ? 0xFFFFFFFF : n - 1};
    h.root_count++;
    if (!commit_tables(v)) {
        // What the table sectors hold now is not known until a mount reads them again.
        v.refusal = Status::io_error;
        return v.refusal;
    }
    mark_committed(v);
    return Status::ok;
}

void mark_committed(Volume& v) {
    v.committed = {v.index.object_count, v.index.next_block, v.history.root_count, v.history.change_counter};
}

void rollback_uncommitted(Volume& v) {
    const CommittedCounts& c = v.committed;
    index_truncate(v, c.object_count, c.next_block);
    for (uint32_t n = c.root_count; n < v.history.root_count && n < kMaxRoots; n++)
        v.history.entries[n] = {Hash{}, 0xFFFFFFFF};
    v.history.root_count = c.root_count;
    v.history.change_counter = c.change_counter;
}

}  // namespace veskfs
