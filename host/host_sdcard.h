#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace board {

// Host-only controls of the SD card seam (board/sdcard.h), for tests and host tools.

// The SD card of the board seam: a disk-image file, or a sparse card held in memory
// (unwritten sectors read as zeros). Attaching replaces the previous card; with none
// attached sd_init fails.
bool host_sdcard_attach_file(const std::string& path);
void host_sdcard_attach_memory(uint32_t sectors);
void host_sdcard_detach();
// As after a power cycle: the card must be initialised again (sd_addressing back to 2).
void host_sdcard_power_cycle();
// The memory card's written sectors, to keep and put back (simulated power loss).
using HostCardSectors = std::map<uint32_t, std::array<uint8_t, 512>>;
HostCardSectors host_sdcard_snapshot();
void host_sdcard_restore(const HostCardSectors& sectors);
// The memory card as `base` with nothing written over it yet, without copying it: reads
// find a sector written since, else base's. Base must stay unchanged while the card
// uses it (until the next restore, attach or detach). For runs that put a large card
// back many times.
void host_sdcard_restore_shared(const HostCardSectors& base);
// Only the next n sector writes reach the card, later ones fail (power lost after n
// writes); a negative n lifts the limit.
void host_sdcard_cut_writes_after(int64_t n);
// After `skip` more good reads of that sector, the next `count` reads of it fail.
void host_sdcard_fail_reads(uint32_t sector, int skip, int count);
// Sector commands issued since the last reset.
struct HostCardStats {
    uint64_t reads;          // sectors read
    uint64_t writes;
    uint64_t read_commands;  // a run of sectors is one
};
HostCardStats host_sdcard_stats();
void host_sdcard_reset_stats();

}  // namespace board
