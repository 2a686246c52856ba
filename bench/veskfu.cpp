// veskfu's unpacking: gunzip and untar of a 4 MiB archive of 30 files into a veskfs image
// file, against `tar -xzf` of the same archive into a temporary folder.
//   bench_veskfu                     makes the archive, times both five times, prints the ratio
//   bench_veskfu unpack ARCHIVE IMG  one unpack into a fresh image (whole-process timing)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/system_register.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "net/veskfu_archive.h"

using namespace board;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

bool blank_image(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    uint8_t mbr[512] = {};
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    bool ok = fwrite(mbr, 1, 512, f) == 512 && ftruncate(fileno(f), 128 << 20) == 0;
    return fclose(f) == 0 && ok;
}

// A fresh image, mounted (formatted), the archive unpacked into "pkg-bench": files written.
long unpack(const std::vector<uint8_t>& archive, const std::string& image) {
    if (!blank_image(image) || !host_sdcard_attach_file(image)) return -1;
    veskfs::storage_forget();
    veskfs::storage_mount();
    host_console_take();
    net::GunzipResult tar = net::gunzip(archive.data(), archive.size());
    if (tar.status != net::GunzipStatus::ok) return -1;
    long files = net::untar(tar.data, tar.len, "pkg-bench");
    kernel::heap_free(tar.data);
    host_sdcard_detach();
    return files;
}

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    host_console_echo(false);
    host_console_take();
    if (argc == 4 && std::string(argv[1]) == "unpack") return unpack(read_all(argv[2]), argv[3]) > 0 ? 0 : 1;

    char dir[] = "/tmp/vesk-bench-veskfu-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string base = dir, src = base + "/src", out = base + "/out", archive = base + "/pkg.tgz";
    std::string image = base + "/card.img";
    if (system(("mkdir -p " + src + "/lib " + out).c_str()) != 0) return 1;
    // 30 files, 4 MiB in all: text-like bytes that compress as source code does.
    uint32_t x = 12345;
    for (int i = 0; i < 30; i++) {
        std::ofstream f(src + (i % 3 ? "/lib/" : "/") + "file" + std::to_string(i) + ".vesk", std::ios::binary);
        std::string body;
        size_t size = (4u << 20) / 30;
        while (body.size() < size) {
            x = x * 1103515245 + 12345;
            body += "let v" + std::to_string(x >> 20) + " = " + std::to_string(x % 1000) + "\n";
        }
        f.write(body.data(), static_cast<long>(size));
    }
    if (system(("tar -czf " + archive + " -C " + src + " .").c_str()) != 0) return 1;
    std::vector<uint8_t> data = read_all(archive);
    std::vector<double> ours, theirs;
    long files = 0;
    for (int run = 0; run < 5; run++) {
        auto t = std::chrono::steady_clock::now();
        files = unpack(data, image);
        ours.push_back(seconds_since(t));
        t = std::chrono::steady_clock::now();
        if (system(("rm -rf " + out + " && mkdir " + out + " && tar -xzf " + archive + " -C " + out).c_str()) != 0)
            return 1;
        theirs.push_back(seconds_since(t));
    }
    printf("archive: %zu bytes, %ld files written\n", data.size(), files);
    printf("gunzip + untar into a veskfs image: %7.1f ms (median of 5, fresh image each)\n", median(ours) * 1000);
    printf("tar -xzf into a folder:             %7.1f ms\n", median(theirs) * 1000);
    printf("ratio: %.2f (target within 3)\n", median(ours) / median(theirs));
    return system(("rm -rf " + base).c_str()) == 0 && files == 30 ? 0 : 1;
}
