#pragma once
#include <cstdint>

namespace veskfs {

// Where veskfs begins on the card: after the last MBR partition, on a 1 MiB boundary.
struct MbrPlacement {
    bool ok;
    uint32_t base;  // first sector of the file-system area
};

// Reads sector 0 (retrying once), prints the partitions and places the area; fails,
// with a console line, when there is no MBR or not 64 MiB of room after the partitions.
MbrPlacement mbr_scan();

// Sectors the file-system area needs from its base.
constexpr uint32_t kFsAreaSectors = 131072;

}  // namespace veskfs
