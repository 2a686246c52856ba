#include "fs/root_history.h"

#include <cstring>

#include "fs/commit_journal.h"

using namespace base;

namespace veskfs {
namespace {
struct Committed {
    uint32_t object_count, next_block, root_count, change_counter;
};
Committed committed{};
}  // namespace

RootHistory root_history = [] {
    RootHistory h{};
    for (RootHistoryEntry& e : h.entries) e.parent = 0xFFFFFFFF;
    return h;
}();

Hash current_root_hash() {
    if (root_history.root_count == 0 || root_history.root_count > kMaxRoots) return Hash{};
    return root_history.entries[root_history.root_count - 1].hash;
}

uint32_t next_change_number() { return root_history.change_counter++; }

void reset_root_history() {
    root_history.root_count = 0;
    root_history.change_counter = 0;
    for (RootHistoryEntry& e : root_history.entries) e = {Hash{}, 0xFFFFFFFF};
}

void encode_history_block(uint32_t j, uint8_t block[kBlockSize]) {
    memset(block, 0, kBlockSize);
    for (uint32_t k = 0; k < kHistoryPerBlock; k++) {
        const RootHistoryEntry& e = root_history.entries[j * kHistoryPerBlock + k];
        memcpy(block + 36 * k, e.hash.data(), 32);
        put_le32(block + 36 * k + 32, e.parent);
    }
}

void encode_superblock(uint8_t block[kBlockSize]) {
    memset(block, 0, kBlockSize);
    memcpy(block, kMagic, 8);
    put_le32(block + 8, object_index.object_count);
    put_le32(block + 12, object_index.next_block);
    put_le32(block + 16, root_history.root_count);
    put_le32(block + 20, root_history.change_counter);
}

bool flush_tables() {
    alignas(8) uint8_t block[kBlockSize];
    for (uint32_t j = 0; j < kHistoryBlocks; j++) {
        encode_history_block(j, block);
        if (!write_block(fs_start_sector + kHistorySector + 8 * j, block)) return false;
    }
    return true;
}

bool commit_root(const Hash& root) {
    if (root_history.root_count >= kMaxRoots) {
        set_write_failure(WriteFailure::history_full);
        return false;
    }
    uint32_t n = root_history.root_count;
    root_history.entries[n] = {root, n == 0 ? 0xFFFFFFFF : n - 1};
    root_history.root_count++;
    if (!commit_tables()) return false;
    mark_committed();
    return true;
}

void mark_committed() {
    committed = {object_index.object_count, object_index.next_block, root_history.root_count,
                 root_history.change_counter};
}

void rollback_uncommitted() {
    index_truncate(committed.object_count, committed.next_block);
    for (uint32_t n = committed.root_count; n < root_history.root_count && n < kMaxRoots; n++)
        root_history.entries[n] = {Hash{}, 0xFFFFFFFF};
    root_history.root_count = committed.root_count;
    root_history.change_counter = committed.change_counter;
}

}  // namespace veskfs
