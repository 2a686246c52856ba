#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/sdcard.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace veskfs;

// A sparse card in memory with an empty partition table, so veskfs starts at 2,048.
constexpr uint32_t kCardSectors = 2048 + kFsAreaSectors;
constexpr uint32_t kBase = 2048;

inline void put_mbr(std::vector<std::array<uint32_t, 3>> parts /* type, start, count */) {
    uint8_t s[512] = {};
    for (size_t i = 0; i < parts.size(); i++) {
        uint8_t* e = s + 446 + 16 * i;
        e[4] = static_cast<uint8_t>(parts[i][0]);
        base::put_le32(e + 8, parts[i][1]);
        base::put_le32(e + 12, parts[i][2]);
    }
    s[510] = 0x55;
    s[511] = 0xAA;
    board::HostCardSectors card = board::host_sdcard_snapshot();
    memcpy(card[0].data(), s, 512);
    board::host_sdcard_restore(card);
}

inline std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

inline bool write_text(const std::string& path, const std::string& text) {
    return write_file(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string read_text(const std::string& path) {
    auto r = read_file_fs(path);
    return r ? std::string(r->begin(), r->end()) : std::string("<none>");
}

// Power off and on, then mount again; returns what the mount printed.
inline std::string remount() {
    board::host_sdcard_power_cycle();
    storage_forget();
    board::host_console_take();
    storage_mount();
    return board::host_console_take();
}

class CardTest : public testing::Test {
protected:
    void SetUp() override {
        board::host_console_echo(false);
        board::host_sdcard_attach_memory(kCardSectors);
        put_mbr({});
        storage_forget();
        board::host_console_take();
    }
    void TearDown() override {
        board::host_sdcard_detach();
        storage_forget();
    }
    // Mounts the blank card (formatting it and writing the default files).
    std::string mount_blank() {
        storage_mount();
        return board::host_console_take();
    }
};
