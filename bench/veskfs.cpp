// veskfs on a disk-image file: write and read of a 4 MiB file against a plain sequential
// copy of the same bytes through the same sector interface, in wall and CPU time (the
// median of nine rounds, each on a fresh card), and the sector commands that one commit
// costs.
//   bench_veskfs                 every figure
//   bench_veskfs PHASE ROUNDS    only PHASE ("fs-write", "plain-write", "fs-read" or
//                                "plain-read") ROUNDS times, for whole-process timing: a
//                                write on a fresh card each time, a read ROUNDS times
//                                after both writes on one card; the two phases of a kind
//                                pay the same set-up, so they differ by their own work
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"
#include "board/sdcard.h"
#include "crypto/blake3.h"
#include "desktop/system_register.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"

using namespace board;

using namespace veskfs;

namespace {

constexpr size_t kFileBytes = 4 << 20;
constexpr int kRounds = 9;
const char* const kPhases[] = {"fs-write", "plain-write", "fs-read", "plain-read"};

double mib_per_s(size_t bytes, double s) { return bytes / 1048576.0 / s; }

// A new 128 MiB card image with an empty MBR, attached and mounted; its file is
// removed at once (the open descriptor keeps it).
bool fresh_card() {
    char path[] = "/tmp/vesk-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || ftruncate(fd, 128 << 20) != 0) return false;
    uint8_t mbr[512] = {};
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    bool ok = pwrite(fd, mbr, 512, 0) == 512;
    close(fd);
    ok = ok && host_sdcard_attach_file(path);
    unlink(path);
    if (!ok) return false;
    storage_forget();
    storage_mount();
    host_console_take();
    return true;
}

// The plain copy's sectors: past the file system's data.
uint32_t raw_base() { return card_volume().start_sector + 65536; }

void plain_copy(uint8_t* bytes, size_t n, bool write) {
    for (size_t s = 0; s < n / 512; s++) sd_rw_block(raw_base() + static_cast<uint32_t>(s), bytes + 512 * s, write);
}

// One round on a fresh card: each phase's cost, in kPhases' order; false when the file
// did not round-trip. With `only` that phase alone is timed, a read `reads` times.
bool round_costs(const std::vector<uint8_t>& data, Cost (&costs)[4], int only = -1, int reads = 1) {
    if (!fresh_card()) return false;
    Volume& card = card_volume();
    bool ok = true;
    std::optional<std::vector<uint8_t>> back;
    std::vector<uint8_t> raw(data.size(), 1);  // touched before any clock starts
    std::vector<uint8_t> out = data;
    // With one phase asked for, a read runs after both writes, a write alone.
    auto run = [&](int phase, auto&& f) {
        if (only < 0 || only == phase) costs[phase] = cost_of(f);
        else if (only >= 2 && phase < 2) f();
    };
    run(0, [&] { ok = write_file(card, "bench/big.bin", data.data(), data.size()) == Status::ok; });
    run(1, [&] { plain_copy(out.data(), out.size(), true); });
    run(2, [&] {
        for (int i = 0; i < reads; i++) back = read_file_fs(card, "bench/big.bin");
    });
    run(3, [&] {
        for (int i = 0; i < reads; i++) plain_copy(raw.data(), raw.size(), false);
    });
    host_sdcard_detach();
    if (only >= 0) return ok;
    return ok && back && *back == data && raw == data;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    host_console_echo(false);
    std::vector<uint8_t> data(kFileBytes);
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<uint8_t>(i * 2654435761u >> 13);

    if (argc == 3) {
        int phase = -1;
        for (int p = 0; p < 4; p++)
            if (std::string_view(argv[1]) == kPhases[p]) phase = p;
        if (phase < 0) return 2;
        Cost costs[4];
        int rounds = std::atoi(argv[2]);
        if (phase >= 2) return round_costs(data, costs, phase, rounds) ? 0 : 1;
        for (int r = 0; r < rounds; r++)
            if (!round_costs(data, costs, phase)) return 1;
        return 0;
    }

    auto t = std::chrono::steady_clock::now();
    uint8_t digest[32];
    for (int k = 0; k < 8; k++) blake3_hash(data.data(), data.size(), digest);
    printf("BLAKE3 of 4 MiB: %7.1f MiB/s\n", mib_per_s(8 * data.size(), ms_since(t) / 1e3));

    std::vector<double> wall[4], cpu[4];
    for (int r = 0; r < kRounds; r++) {
        Cost costs[4];
        if (!round_costs(data, costs)) {
            fprintf(stderr, "bench: the file did not round-trip\n");
            return 1;
        }
        for (int p = 0; p < 4; p++) {
            wall[p].push_back(costs[p].wall);
            cpu[p].push_back(costs[p].cpu);
        }
    }
    double w[4], c[4];
    for (int p = 0; p < 4; p++) w[p] = median_of(wall[p]), c[p] = median_of(cpu[p]);

    // The speed ratio is veskfs's speed over the plain copy's (1.0: no overhead); the CPU
    // ratio is veskfs's CPU time over the plain copy's (target: at most 1.2).
    const size_t n = data.size();
    for (int k = 0; k < 2; k++) {
        const char* what = k == 0 ? "write" : "read ";
        int fs = 2 * k, plain = 2 * k + 1;
        printf("4 MiB file: veskfs %s %7.1f MiB/s, plain copy %7.1f MiB/s, ratio %.2f\n", what,
               mib_per_s(n, w[fs]), mib_per_s(n, w[plain]), w[plain] / w[fs]);
        printf("4 MiB file: veskfs %s CPU %6.2f ms, plain copy CPU %6.2f ms, CPU ratio %.2f\n", what,
               c[fs] * 1e3, c[plain] * 1e3, c[fs] / c[plain]);
    }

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
    if (!fresh_card()) return 1;
    for (const Case& c : cases) {
        host_sdcard_reset_stats();
        write_file(card_volume(), c.path, data.data(), c.len);
        HostCardStats s = host_sdcard_stats();
        printf("%-38s %d commit(s): %5llu sector writes, %5llu sector reads (%.0f writes per commit)\n", c.what,
               c.commits, static_cast<unsigned long long>(s.writes), static_cast<unsigned long long>(s.reads),
               static_cast<double>(s.writes) / c.commits);
    }
    host_sdcard_detach();
    return 0;
}
