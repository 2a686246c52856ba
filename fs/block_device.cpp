#include "fs/block_device.h"

#include <cstring>

#include "board/sdcard.h"

using namespace board;

namespace veskfs {
namespace {

bool sd_ready() { return sd_addressing != 2; }
uint32_t sd_count() { return sd_sectors; }

// The driver takes an aligned buffer of its own.
bool sd_read(uint32_t sector, uint8_t out[512]) {
    alignas(8) uint8_t buf[512] = {};
    if (sd_rw_block(sector, buf, false) != 0) return false;
    memcpy(out, buf, 512);
    return true;
}

bool sd_write(uint32_t sector, const uint8_t data[512]) {
    alignas(8) uint8_t buf[512];
    memcpy(buf, data, 512);
    return sd_rw_block(sector, buf, true) == 0;
}

const BlockDevice sd_card{sd_init, sd_ready, sd_count, sd_read, sd_write};
const BlockDevice* installed = nullptr;

bool in_range(uint32_t sector) {
    const BlockDevice& d = block_device();
    return d.ready() && sector < d.sector_count();
}

}  // namespace

const BlockDevice& block_device() { return installed ? *installed : sd_card; }

void block_device_install(const BlockDevice* device) { installed = device; }

bool sector_read(uint32_t sector, uint8_t out[512]) {
    if (!in_range(sector)) return false;
    for (int attempt = 0; attempt < 2; attempt++) {
        memset(out, 0, 512);
        if (block_device().read(sector, out)) return true;
    }
    memset(out, 0, 512);
    return false;
}

bool sector_write(uint32_t sector, const uint8_t data[512]) {
    if (!in_range(sector)) return false;
    return block_device().write(sector, data) || block_device().write(sector, data);
}

}  // namespace veskfs
