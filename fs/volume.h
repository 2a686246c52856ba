#pragma once
#include <cstdint>

#include "fs/block_device.h"
#include "fs/commit_journal.h"
#include "fs/fs_read.h"
#include "fs/object_store.h"
#include "fs/root_history.h"
#include "fs/status.h"

namespace veskfs {

// The counts that the card holds as committed: taken after a mount, a format and every
// commit; a write that fails goes back to them.
struct CommittedCounts {
    uint32_t object_count, next_block, root_count, change_counter;
};

// The last folder read, kept while the root stays the same (a root names its whole
// tree): a folder's files are asked for one after another, and each would otherwise
// walk the path from the root again.
struct ListingCache {
    Hash root;
    char path[kPathBufLen + 1];
    size_t path_len;
    bool valid;
    FolderListing listing;
};

struct Volume;
void reset_volume(Volume& v, BlockDevice& device, uint32_t start);

// One veskfs file system: the device and area it lives on, its tables as memory holds
// them, the header image the card holds, and whether it takes writes. Every operation
// of the file system takes the volume it works on, so that several can be open at once.
// About 420 KB: a volume lives in static storage or on the heap, never on a stack.
struct Volume {
    explicit Volume(bool card = false) : on_console(card) { reset_volume(*this, block_device(), 65536); }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    BlockDevice* device;
    uint32_t start_sector;  // first sector of the file-system area on the device
    bool mounted;
    // What a failed commit answered: the card may hold anything in the sectors it was
    // writing, so every later write answers this until the volume is mounted again.
    Status refusal;
    int write_depth;  // nesting of writes: only the outermost one marks and rolls back
    // Damage was found, by the mount or by a read since (the volume then refuses writes
    // until it is mounted again), and whether the mount had to fall back to an older root
    // than the card's newest: a path missing then may be one the lost roots held.
    bool damaged;
    bool older_root;
    // The card's own volume says on the console when a read turns it read-only; a
    // volume of a test or a tool of its own only refuses. Kept across mounts.
    bool on_console;
    ObjectIndex index;
    RootHistory history;
    CommittedCounts committed;
    ListingCache last_listing;
    // The two user-name fields written into new entries; the first is also the user of
    // the home folder. Each is a text up to its first zero byte.
    uint8_t users[2][16];
    uint8_t header[kHeaderSectors * 512];  // the header area as the card holds it
};

// Forgets everything in memory, as at power-on, and places the volume on `device` at
// `start`: unmounted, tables empty, users "root".
void reset_volume(Volume& v, BlockDevice& device, uint32_t start);

// ok while the volume takes writes: mounted, and no commit has failed nor damage been
// found since.
Status writable(const Volume& v);

// A read met damage (a block that fails its hash or cannot be read, an object a folder
// names missing from the index): from now on the volume refuses writes, as a damaged
// mount does, so that nothing is written over what is left. The card's volume says so
// once.
void note_damage(Volume& v);
// The line that says the card turned read-only (by the mount or a read).
void say_card_damaged();

}  // namespace veskfs
