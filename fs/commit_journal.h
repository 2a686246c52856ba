#pragma once
#include <cstdint>

#include "fs/object_store.h"

namespace veskfs {

// The superblock, index and history are the only sectors rewritten in place, and a
// sector cut short by a power loss can come back zeroed, all ones or half new. So a
// commit first writes the new contents of the table sectors it changes into a journal
// past the data area (where the format leaves the space to us), then writes them in
// place, then marks the journal applied. A mount finding a complete journal that is not
// yet applied writes it again; a journal cut short is ignored, since nothing was
// written in place before it was complete.

constexpr uint32_t kHeaderSectors = kDataSector;  // superblock, index and history
// Area-relative: header, 4 sectors of target numbers, then up to 392 sector images.
constexpr uint32_t kJournalSector = 131072 - 512;
constexpr uint32_t kJournalTargets = 4;

// Reads the header area from the card into the volume's header image.
bool read_card_header(Volume& v);
// The header area as the memory tables describe it.
void encode_header(const Volume& v, uint8_t* image);
// Writes the sectors where the memory tables differ from the card: journal, in place,
// applied mark. The superblock goes last of the in-place writes.
bool commit_tables(Volume& v);
// Mount: writes a complete, unapplied journal into place. False when the journal
// cannot be read or its writes fail.
bool journal_recover(Volume& v);
// Format: forgets any journal before the header area is rewritten.
bool journal_clear(Volume& v);

}  // namespace veskfs
