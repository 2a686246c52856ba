#pragma once
#include <cstdint>

namespace veskfs {

// What a volume operation answers. Writes, mounts and formats answer one of these;
// the readers keep their own answers (ReadStatus, ListStatus, PathKind), whose
// numbers callers show.
enum class Status : uint8_t {
    ok,
    not_mounted,        // no file system on the volume (or it was never mounted)
    blank,              // mount: the area is empty, ready for a format
    other_data,         // mount: the area holds something that is not veskfs
    io_error,           // a sector could not be read or written
    refused,            // the path or entry cannot take this write (a name, a clash, a full folder)
    object_index_full,  // a limit of the format: no index position or data block left
    history_full,       // a limit of the format: no root left in the history
    too_large,          // content past the largest the format holds
    damaged,            // a folder on the path fails its check
    too_many_blocks,    // content of more distinct blocks than the object index can ever hold
    card_damaged,       // the mount found damage: the card is read-only so that nothing is lost
    read_only,          // the volume was opened only to look at it
    disk_full,          // a card kept in a host folder: the disk under it is full
};

// "card full: object index", "card full: history", "file too large (over 66064384
// bytes)", "damaged folder on the path", "file too large for the object index (over
// 16633856 bytes of distinct blocks)", "the card is damaged and mounted read-only",
// "the card is open read-only", "card full: no room left on the disk", or "" for the
// others: the reasons that a failed write names.
const char* status_text(Status s);

}  // namespace veskfs
