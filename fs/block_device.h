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
};

const BlockDevice& block_device();
// nullptr goes back to the SD card.
void block_device_install(const BlockDevice* device);

// One sector, tried twice; false at once when the device is not ready or the sector
// lies past its end. A failed read leaves `out` zeroed.
bool sector_read(uint32_t sector, uint8_t out[512]);
bool sector_write(uint32_t sector, const uint8_t data[512]);

}  // namespace veskfs
