// veskfs on a disk-image file: write and read throughput against a plain sequential
// copy of the same bytes through the same sector interface, and the sector commands
// that one commit costs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/sdcard.h"
#include "crypto/blake3.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace board;

using namespace veskfs;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double mib_per_s(size_t bytes, double s) { return bytes / 1048576.0 / s; }

}  // namespace

int main() {
    host_console_echo(false);
    char path[] = "/tmp/vesk-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || ftruncate(fd, 128 << 20) != 0) return 1;
    uint8_t mbr[512] = {};
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    if (pwrite(fd, mbr, 512, 0) != 512) return 1;
    close(fd);
    host_sdcard_attach_file(path);
    storage_mount();
    host_console_take();

    const size_t n = 4 << 20;
    std::vector<uint8_t> data(n);
    for (size_t i = 0; i < n; i++) data[i] = static_cast<uint8_t>(i * 2654435761u >> 13);

    auto t = std::chrono::steady_clock::now();
    uint8_t digest[32];
    for (int k = 0; k < 8; k++) blake3_hash(data.data(), n, digest);
    printf("BLAKE3 of 4 MiB: %7.1f MiB/s\n", mib_per_s(8 * n, seconds_since(t)));
    t = std::chrono::steady_clock::now();
    Volume& card = card_volume();
    bool ok = write_file(card, "bench/big.bin", data.data(), n) == Status::ok;
    double fs_write = seconds_since(t);
    t = std::chrono::steady_clock::now();
    auto back = read_file_fs(card, "bench/big.bin");
    double fs_read = seconds_since(t);
    if (!ok || !back || *back != data) {
        fprintf(stderr, "bench: the file did not round-trip\n");
        return 1;
    }

    // The same bytes as plain sectors, sequentially, past the file system's data.
    const uint32_t raw_base = card.start_sector + 65536;
    t = std::chrono::steady_clock::now();
    for (size_t s = 0; s < n / 512; s++) sd_rw_block(raw_base + static_cast<uint32_t>(s), data.data() + 512 * s, true);
    double raw_write = seconds_since(t);
    std::vector<uint8_t> raw(n, 1);  // touched before the clock starts
    t = std::chrono::steady_clock::now();
    for (size_t s = 0; s < n / 512; s++) sd_rw_block(raw_base + static_cast<uint32_t>(s), raw.data() + 512 * s, false);
    double raw_read = seconds_since(t);

    // The ratio is veskfs's speed over the plain copy's (1.0: no overhead).
    printf("4 MiB file: veskfs write %7.1f MiB/s, plain copy %7.1f MiB/s, ratio %.2f\n", mib_per_s(n, fs_write),
           mib_per_s(n, raw_write), raw_write / fs_write);
    printf("4 MiB file: veskfs read  %7.1f MiB/s, plain copy %7.1f MiB/s, ratio %.2f\n", mib_per_s(n, fs_read),
           mib_per_s(n, raw_read), raw_read / fs_read);

    struct Case {
        const char* what;
        const char* path;
        size_t len;
        int commits;
    } cases[] = {
        {"new 100-byte file in the root", "one.txt", 100, 1},
        {"new 100-byte file two folders deep", "a/b/two.txt", 100, 2},
        {"rewrite of that file, new content", "a/b/two.txt", 101, 2},
        {"new 10,000-byte file in a folder", "a/ten.bin", 10000, 2},
    };
    for (const Case& c : cases) {
        host_sdcard_reset_stats();
        write_file(card, c.path, data.data(), c.len);
        HostCardStats s = host_sdcard_stats();
        printf("%-38s %d commit(s): %5llu sector writes, %5llu sector reads (%.0f writes per commit)\n", c.what,
               c.commits, static_cast<unsigned long long>(s.writes), static_cast<unsigned long long>(s.reads),
               static_cast<double>(s.writes) / c.commits);
    }
    host_sdcard_detach();
    unlink(path);
    return 0;
}
