/*
 * The first call mounts a blank card that bears a boot signature and snapshots its sectors. Every
 * call, the first included, then restores that snapshot.
 */
#pragma once
// A formatted veskfs card in memory, put back as it was before every fuzz input.
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"
#include "kernel/kernel_init.h"

inline void veskfu_fresh_card() {
    using namespace board;
    constexpr uint32_t kBase = 2048;
    static HostCardSectors card = [] {
        kernel::kernel_ensure_init();
        host_console_echo(false);
        host_sdcard_attach_memory(kBase + veskfs::kFsAreaSectors);
        HostCardSectors mbr;
        mbr[0].fill(0);
        mbr[0][510] = 0x55;
        mbr[0][511] = 0xAA;
        host_sdcard_restore(mbr);
        veskfs::storage_mount();
        host_console_take();
        return host_sdcard_snapshot();
    }();
    host_sdcard_restore(card);
    host_sdcard_power_cycle();
    // The mount is forgotten after the sectors change back, so nothing held from the previous
    // input outlives them.
    veskfs::storage_forget();
    veskfs::storage_mount();
    host_console_take();
}
