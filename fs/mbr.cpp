#include "fs/mbr.h"

#include <cstring>

#include "base/byte_order.h"
#include "fs/block_device.h"
#include "kernel/console.h"
#include "kernel/print.h"

using namespace base;
using namespace kernel;

namespace veskfs {

void say_no_room() { console_write("  sd: not enough room after the partitions for veskfs\n"); }

MbrPlacement mbr_scan(CutArea cut) {
    uint8_t sector[512];
    if (!sector_read(0, sector)) {
        console_write(block_device().sector_count() == 0 ? "  sd: the card is empty (no sectors)\n"
                                                          : "  sd: cannot read the card's first sector\n");
        return {false, 0, false};
    }
    if (sector[510] != 0x55 || sector[511] != 0xAA) {
        console_write("  sd: no MBR partition table on the card\n");
        return {false, 0, false};
    }
    uint64_t end = 2048;
    for (int i = 0; i < 4; i++) {
        const uint8_t* e = sector + 446 + 16 * i;
        if (e[4] == 0) continue;
        uint32_t start = get_le32(e + 8), count = get_le32(e + 12);
        console_write("  partition ");
        print_u64(static_cast<uint64_t>(i + 1));
        console_write(": type ");
        print_hex(e[4], 2);
        console_write("\n    LBA ");
        print_u64(start);
        console_write(" + ");
        print_u64(count);
        console_write(" sectors\n");
        uint64_t last = uint64_t{start} + count;
        if (last > 0xFFFFFFFFu) last = 0xFFFFFFFFu;
        if (last > end) end = last;
    }
    // Rounded up in 64 bits: an end above 0xFFFFF800 has no 32-bit multiple of 2,048.
    uint64_t base = (end + 2047) / 2048 * 2048;
    uint32_t sectors = block_device().sector_count();
    uint32_t at = static_cast<uint32_t>(base);
    bool cut_short = area_cut_short(at, sectors);
    if (base + kFsAreaSectors > 0xFFFFFFFFu || (cut_short && (cut == CutArea::refuse || at >= sectors))) {
        say_no_room();
        return {false, 0, false};
    }
    return {true, at, cut_short};
}

}  // namespace veskfs
