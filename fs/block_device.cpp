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

bool sd_read_run(uint32_t sector, uint32_t count, uint8_t* out) {
    alignas(8) uint8_t buf[512 * kSdMaxRun];
    if (count > kSdMaxRun || sd_read_blocks(sector, count, buf) != 0) return false;
    memcpy(out, buf, 512 * count);
    return true;
}

const BlockDevice sd_card{sd_init, sd_ready, sd_count, sd_read, sd_write, sd_read_run};
const BlockDevice* installed = nullptr;

bool in_range(uint32_t sector) {
    const BlockDevice& d = block_device();
    return d.ready() && sector < d.sector_count();
}

}  // namespace

const BlockDevice& block_device() { return installed ? *installed : sd_card; }

void block_device_install(const BlockDevice* device) { installed = device; }

namespace {

bool read_tries(uint32_t sector, uint8_t out[512], int tries) {
    if (!in_range(sector)) return false;
    for (int attempt = 0; attempt < tries; attempt++) {
        memset(out, 0, 512);
        if (block_device().read(sector, out)) return true;
    }
    memset(out, 0, 512);
    return false;
}

}  // namespace

bool sector_read(uint32_t sector, uint8_t out[512]) { return read_tries(sector, out, 2); }

bool sectors_read(uint32_t first, uint32_t count, uint8_t* out) {
    const BlockDevice& d = block_device();
    int tries = 2;
    if (d.read_run && count > 1 && count <= kRunMax && d.ready() && count <= d.sector_count() &&
        first <= d.sector_count() - count) {
        if (d.read_run(first, count, out)) return true;
        tries = 1;
    }
    for (uint32_t i = 0; i < count; i++)
        if (!read_tries(first + i, out + 512 * i, tries)) return false;
    return true;
}

bool sector_write(uint32_t sector, const uint8_t data[512]) {
    if (!in_range(sector)) return false;
    return block_device().write(sector, data) || block_device().write(sector, data);
}

}  // namespace veskfs
