#pragma once
#include <cstdint>

namespace veskfs {

// The 512-byte sectors that a veskfs volume sits on. A device answers each call in one
// attempt; the one retry lives in sector_read and sector_write. The card's device is
// the board's SD card unless a test installs another.
class BlockDevice {
public:
    virtual bool start() = 0;  // brings the device up; true when it is ready (at once when it was)
    virtual bool ready() = 0;
    virtual uint32_t sector_count() = 0;
    virtual bool read(uint32_t sector, uint8_t out[512]) = 0;
    virtual bool write(uint32_t sector, const uint8_t data[512]) = 0;
    // Whether read_run reads up to kRunMax consecutive sectors in one command.
    virtual bool reads_runs() { return false; }
    virtual bool read_run(uint32_t, uint32_t, uint8_t*) { return false; }

protected:
    ~BlockDevice() = default;
};

constexpr uint32_t kRunMax = 8;

// The device the card's volume mounts.
BlockDevice& block_device();
// nullptr goes back to the SD card.
void block_device_install(BlockDevice* device);

// One sector, tried twice; false at once when the device is not ready or the sector
// lies past its end. A failed read leaves `out` zeroed.
bool sector_read(BlockDevice& d, uint32_t sector, uint8_t out[512]);
bool sector_write(BlockDevice& d, uint32_t sector, const uint8_t data[512]);
// `count` (at most kRunMax) consecutive sectors, each tried twice as sector_read does:
// a run read in one command where the device can, counting as every sector's first try.
bool sectors_read(BlockDevice& d, uint32_t first, uint32_t count, uint8_t* out);

// The same on the card's device (the MBR lies outside any volume).
inline bool sector_read(uint32_t sector, uint8_t out[512]) { return sector_read(block_device(), sector, out); }
inline bool sector_write(uint32_t sector, const uint8_t data[512]) {
    return sector_write(block_device(), sector, data);
}
inline bool sectors_read(uint32_t first, uint32_t count, uint8_t* out) {
    return sectors_read(block_device(), first, count, out);
}

}  // namespace veskfs
