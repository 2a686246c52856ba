#pragma once
#include <cstdint>
#include <vector>

#include "fs/object_store.h"

namespace veskfs {

// The superblock, index and history are the only sectors rewritten in place, and a
// sector cut short by a power loss can come back zeroed, all ones or half new. So a
// commit first writes the new contents of the table sectors it changes into a journal
// past the data area (where the format leaves the space to us), then writes them in
// place, then marks the journal applied. A mount finding a complete journal that is not
// yet applied writes it again; a journal cut short is ignored, since nothing was
// written in place before it was complete. A complete journal is also a second copy of
// the sectors the last commit wrote, the newest root among them.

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
// The journal as the card holds it. Only a complete one (magic, targets and digest all
// check) says anything: one cut short, or damaged, is as good as none.
struct JournalCopy {
    bool complete;
    bool applied;  // its writes were all made in place
    std::vector<uint32_t> targets;  // header sectors
    std::vector<uint8_t> images;    // 512 bytes for each target
};
// Reads the journal without writing; false when it cannot be read.
bool journal_read(Volume& v, JournalCopy& j);
// Whether a header image holds every sector of a complete journal already.
bool journal_in_place(const JournalCopy& j, const uint8_t* header);
// Copies the journal's sectors into a header image.
void journal_overlay(const JournalCopy& j, uint8_t* header);
// Writes a complete journal into place and marks it applied.
bool journal_apply(Volume& v, const JournalCopy& j);
// Format: forgets any journal before the header area is rewritten.
bool journal_clear(Volume& v);

}  // namespace veskfs
