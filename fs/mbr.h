#pragma once
#include <cstdint>

namespace veskfs {

// Where veskfs begins on the card: after the last MBR partition, on a 1 MiB boundary.
struct MbrPlacement {
    bool ok;
    uint32_t base;  // first sector of the file-system area
    bool cut_short;  // the card ends inside the area (an image cut short)
};

// Sectors the file-system area needs from its base.
constexpr uint32_t kFsAreaSectors = 131072;

constexpr bool area_cut_short(uint32_t base, uint32_t card_sectors) {
    return uint64_t{base} + kFsAreaSectors > card_sectors;
}

// What a card that ends inside the area is to the caller: no room (said so), or an
// area whose first part the caller reads (a card cut short keeps what lies within it).
enum class CutArea : uint8_t { refuse, read };

// Reads sector 0 (retrying once), prints the partitions and places the area; fails,
// with a console line, when there is no MBR or not 64 MiB of room after the partitions
// (with CutArea::read, only when the area does not begin on the card).
MbrPlacement mbr_scan(CutArea cut = CutArea::refuse);
// "not enough room after the partitions for veskfs", as mbr_scan says it.
void say_no_room();

}  // namespace veskfs
