#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "fs/block_device.h"
#include "fs/storage_mount.h"

// A block device in memory that fails on request: the Nth read or write from now fails
// once, or power is lost before the Nth write, which then lands torn. Unwritten sectors
// read as zeros. While it lives it is the card's device.
class FakeDisk final : public veskfs::BlockDevice {
public:
    using Sectors = std::map<uint32_t, std::array<uint8_t, 512>>;
    // What the write that the power cut interrupts leaves in its sector.
    enum class Tear { dropped, zeroed, ones, half_new };

    explicit FakeDisk(uint32_t sectors) : count_(sectors) { veskfs::block_device_install(this); }
    ~FakeDisk() {
        veskfs::block_device_install(nullptr);
        veskfs::storage_forget();  // the card's volume must not keep this device
    }

    Sectors sectors;
    uint64_t reads = 0, writes = 0;
    std::vector<uint32_t> written;  // every sector write asked for, in order

    // From the nth read on (1 = the next one), `times` reads fail.
    void fail_read(uint64_t n, uint64_t times = 1) { fail_reads_ = {reads + n, reads + n + times}; }
    // From the nth write on, `times` writes fail.
    void fail_write(uint64_t n, uint64_t times = 1) { fail_writes_ = {writes + n, writes + n + times}; }
    // After `n` more writes the power goes: the next write is torn, later ones fail.
    void cut_after(uint64_t n, Tear tear) {
        cut_at_ = writes + n + 1;
        tear_ = tear;
    }
    void power_on() { cut_at_ = 0; }
    // The image cut short: sectors from `count` on are gone.
    void cut_to(uint32_t count) { count_ = count; }

    bool start() override { return true; }
    bool ready() override { return true; }
    uint32_t sector_count() override { return count_; }
    bool read(uint32_t sector, uint8_t out[512]) override {
        FakeDisk& d = *this;
        if (failing(++d.reads, d.fail_reads_)) return false;
        auto it = d.sectors.find(sector);
        if (it == d.sectors.end())
            memset(out, 0, 512);
        else
            memcpy(out, it->second.data(), 512);
        return true;
    }
    bool write(uint32_t sector, const uint8_t data[512]) override {
        FakeDisk& d = *this;
        uint64_t n = ++d.writes;
        d.written.push_back(sector);
        if (failing(n, d.fail_writes_)) return false;
        if (d.cut_at_ && n > d.cut_at_) return false;
        std::array<uint8_t, 512>& s = d.sectors[sector];
        if (d.cut_at_ && n == d.cut_at_) {
            switch (d.tear_) {
            case Tear::dropped: break;
            case Tear::zeroed: s.fill(0); break;
            case Tear::ones: s.fill(0xFF); break;
            case Tear::half_new: memcpy(s.data(), data, 256); break;
            }
            return false;
        }
        memcpy(s.data(), data, 512);
        return true;
    }

private:
    struct Span {
        uint64_t from, to;
    };
    static bool failing(uint64_t n, Span s) { return n >= s.from && n < s.to; }

    uint32_t count_;
    Span fail_reads_{0, 0}, fail_writes_{0, 0};
    uint64_t cut_at_ = 0;
    Tear tear_ = Tear::dropped;
};
