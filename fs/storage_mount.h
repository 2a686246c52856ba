#pragma once
#include <cstdint>

#include "fs/status.h"

namespace veskfs {

class BlockDevice;
struct Volume;

// Whether a mount may write: a look never does (a commit that its journal would finish
// is taken in memory only, and the volume refuses writes).
enum class MountUse : uint8_t { write, look };

// Opens the veskfs area at `start` on `device` as the volume `v` (everything the volume
// held before is forgotten): finishes a commit whose journal was complete, then loads
// the tables. ok when mounted; blank when the area holds nothing yet (format makes it
// a file system); other_data when it holds anything else; io_error when the area could
// not be read. Reading past a valid superblock that fails is never a reason to format.
// A header that fails its checks still mounts, as damaged: read-only, from the newest
// root that checks, with the journal's copy of the last commit where the card lost it.
Status mount(Volume& v, BlockDevice& device, uint32_t start, MountUse use = MountUse::write);
// Writes an empty file system at `start` on `device` and mounts it as `v`.
Status format(Volume& v, BlockDevice& device, uint32_t start);

// The volume on the SD card (or the block device a test installs): the one the file
// layer, the shell and the tools work on.
Volume& card_volume();

// Brings veskfs up on the SD card: starts the card, places the area after the MBR
// partitions, then mounts an existing file system, formats a blank area or refuses
// anything else. Prints the outcome; later calls only report that it is mounted. A look
// formats nothing and writes nothing.
void storage_mount(MountUse use = MountUse::write);
// Creates the home folders and sample files that are missing.
void write_default_files(Volume& v);
// Drops the card's volume, as at power-on (host tools and tests that switch cards).
void storage_forget();
// Whether storage_mount has run since power-on (or storage_forget): until it has, a card
// that holds veskfs may be in the slot, unread.
bool storage_mount_tried();

}  // namespace veskfs
