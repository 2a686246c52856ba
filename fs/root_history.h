#pragma once
#include <cstdint>

#include "fs/object_store.h"

namespace veskfs {

// The root history: every commit appends the new root folder's hash. Rows past
// root_count hold the zero hash and parent 0xFFFFFFFF.
constexpr uint32_t kHistoryBlocks = 9;
constexpr uint32_t kHistoryPerBlock = 113;
constexpr uint32_t kMaxRoots = kHistoryBlocks * kHistoryPerBlock;  // 1,017

struct RootHistoryEntry {
    Hash hash;
    uint32_t parent;
};

struct RootHistory {
    uint32_t root_count;
    uint32_t change_counter;
    RootHistoryEntry entries[kMaxRoots];
};

// The current root folder's hash; all zero for an empty file system.
Hash current_root_hash(const Volume& v);
// Reads change_counter and raises it.
uint32_t next_change_number(Volume& v);
// Empties the history in memory (format).
void reset_root_history(Volume& v);
// History block j as the card holds it: 113 rows of 36 bytes, then zeros.
void encode_history_block(const Volume& v, uint32_t j, uint8_t block[kBlockSize]);
// The superblock from the in-memory counts.
void encode_superblock(const Volume& v, uint8_t block[kBlockSize]);
// Writes the 9 history blocks (format); false at the first failure.
bool flush_tables(Volume& v);
// Appends a root and commits it with everything stored since the last commit. A commit
// that fails leaves the volume refusing writes with its status until the next mount.
Status commit_root(Volume& v, const Hash& root);

// What the card holds as committed: taken after a mount, a format and every commit.
// A write that fails puts memory back to it, so nothing it stored or appended stays
// taken (its blocks on the card are unreferenced and handed out again).
void mark_committed(Volume& v);
void rollback_uncommitted(Volume& v);

}  // namespace veskfs
