#include "fs/block_device.h"

#include <cstring>

#include "board/sdcard.h"

using namespace board;

namespace veskfs {
namespace {

// The driver takes an aligned buffer of its own.
class SdCard final : public BlockDevice {
public:
    bool start() override { return sd_init(); }
    bool ready() override { return sd_addressing != 2; }
    uint32_t sector_count() override { return sd_sectors; }
    bool read(uint32_t sector, uint8_t out[512]) override {
        alignas(8) uint8_t buf[512] = {};
        if (!sd_rw_block(sector, buf, false)) return false;
        memcpy(out, buf, 512);
        return true;
    }
    bool write(uint32_t sector, const uint8_t data[512]) override {
        alignas(8) uint8_t buf[512];
        memcpy(buf, data, 512);
        return sd_rw_block(sector, buf, true);
    }
    bool reads_runs() override { return true; }
    bool read_run(uint32_t sector, uint32_t count, uint8_t* out) override {
        alignas(8) uint8_t buf[512 * kSdMaxRun];
        if (count > kSdMaxRun || !sd_read_blocks(sector, count, buf)) return false;
        memcpy(out, buf, 512 * count);
        return true;
    }
};

SdCard sd_card;
BlockDevice* installed = nullptr;

bool in_range(BlockDevice& d, uint32_t sector) { return d.ready() && sector < d.sector_count(); }

bool read_tries(BlockDevice& d, uint32_t sector, uint8_t out[512], int tries) {
    if (!in_range(d, sector)) return false;
    for (int attempt = 0; attempt < tries; attempt++) {
        memset(out, 0, 512);
        if (d.read(sector, out)) return true;
    }
    memset(out, 0, 512);
    return false;
}

}  // namespace

BlockDevice& block_device() { return installed ? *installed : sd_card; }

void block_device_install(BlockDevice* device) { installed = device; }

bool sector_read(BlockDevice& d, uint32_t sector, uint8_t out[512]) { return read_tries(d, sector, out, 2); }

bool sectors_read(BlockDevice& d, uint32_t first, uint32_t count, uint8_t* out) {
    int tries = 2;
    if (d.reads_runs() && count > 1 && count <= kRunMax && d.ready() && count <= d.sector_count() &&
        first <= d.sector_count() - count) {
        if (d.read_run(first, count, out)) return true;
        tries = 1;
    }
    for (uint32_t i = 0; i < count; i++)
        if (!read_tries(d, first + i, out + 512 * i, tries)) return false;
    return true;
}

bool sector_write(BlockDevice& d, uint32_t sector, const uint8_t data[512]) {
    if (!in_range(d, sector)) return false;
    return d.write(sector, data) || d.write(sector, data);
}

}  // namespace veskfs
