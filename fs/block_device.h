#pragma once
#include <cstdint>

namespace veskfs {

// The 512-byte sectors that veskfs sits on. A device answers each call in one attempt;
// the one retry lives in sector_read and sector_write. The default device is the
// board's SD card; tests install a fake.
struct BlockDevice {
    bool (*start)();  // brings the device up; true when it is ready (at once when it was)
    bool (*ready)();
    uint32_t (*sector_count)();
    bool (*read)(uint32_t sector, uint8_t out[512]);
    bool (*write)(uint32_t sector, const uint8_t data[512]);
    // Up to kRunMax consecutive sectors in one command; nullptr when the device reads
    // one sector at a time.
    bool (*read_run)(uint32_t sector, uint32_t count, uint8_t* out) = nullptr;
};

constexpr uint32_t kRunMax = 8;

const BlockDevice& block_device();
// nullptr goes back to the SD card.
void block_device_install(const BlockDevice* device);

// One sector, tried twice; false at once when the device is not ready or the sector
// lies past its end. A failed read leaves `out` zeroed.
bool sector_read(uint32_t sector, uint8_t out[512]);
bool sector_write(uint32_t sector, const uint8_t data[512]);
// `count` (at most kRunMax) consecutive sectors, each tried twice as sector_read does:
// a run read in one command where the device can, counting as every sector's first try.
bool sectors_read(uint32_t first, uint32_t count, uint8_t* out);

}  // namespace veskfs
