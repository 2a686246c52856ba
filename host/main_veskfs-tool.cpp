// veskfs-tool: makes SD-card images (MBR + veskfs) and moves files in and out of them,
// with the same veskfs code as the image.
//
//   veskfs-tool [-v] COMMAND ...                  -v: print the mount's lines on stderr
//   veskfs-tool mkimage IMG MIB [--unformatted]   MBR with a FAT partition, then veskfs
//   veskfs-tool put IMG PATH [FILE]               FILE (or stdin) as PATH
//   veskfs-tool mkdir IMG PATH
//   veskfs-tool ls IMG [PATH]                     one folder: "name/" or "name SIZE"
//   veskfs-tool tree IMG [PATH]                   the whole subtree with content hashes
//   veskfs-tool cat IMG PATH                      the file's bytes on stdout
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/path.h"
#include "desktop/system_register.h"
#include "fs/fs_tree.h"
#include "fs/veskfs.h"
#include "host/host_board.h"
#include "host/host_sdcard.h"
#include "runtime/files_card.h"

using namespace base;
using namespace board;
using namespace runtime;

using namespace veskfs;

namespace {

// The image's own first partition: FAT32 (LBA) at 1 MiB, 16 MiB long.
constexpr uint32_t kBootStart = 2048;
constexpr uint32_t kBootSectors = 32768;

constexpr const char* kHelp =
    "usage: veskfs-tool [-v] COMMAND IMG ...\n"
    "  mkimage IMG MIB [--unformatted]  new image: an MBR with a FAT partition, then veskfs\n"
    "  put IMG PATH [FILE]              FILE (or stdin) as PATH\n"
    "  mkdir IMG PATH                   a folder, with the folders on the way\n"
    "  ls IMG [PATH]                    one folder: \"name/\" or \"name SIZE\"\n"
    "  tree IMG [PATH]                  the whole subtree with content hashes\n"
    "  cat IMG PATH                     the file's bytes on stdout\n"
    "  -v                               print the mount's lines on stderr\n";

int usage() {
    fputs(kHelp, stderr);
    return 2;
}

bool verbose = false;

// What a failed write says: the limit of the card that was reached, when one was.
void write_failed(const char* what, const std::string& path, Status status) {
    const char* why = status_text(status);
    fprintf(stderr, "veskfs-tool: %s %s failed%s%s\n", what, path.c_str(), *why ? ": " : "", why);
}

bool read_all(int fd, std::vector<uint8_t>& out) {
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), buf, buf + n);
    }
}

bool make_image(const std::string& path, uint64_t mib) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    uint8_t mbr[512] = {};
    uint8_t* e = mbr + 446;
    e[4] = 0x0c;
    put_le32(e + 8, kBootStart);
    put_le32(e + 12, kBootSectors);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    bool ok = fwrite(mbr, 1, 512, f) == 512;
    ok = ok && ftruncate(fileno(f), static_cast<off_t>(mib << 20)) == 0;
    return fclose(f) == 0 && ok;
}

// Mounts the image's veskfs; the mount's lines go to stderr so that stdout stays data.
// A look (ls, tree, cat) never writes to the image, nor formats it.
bool mount(const std::string& image, MountUse use) {
    if (!host_sdcard_attach_file(image)) {
        fprintf(stderr, "veskfs-tool: cannot open %s\n", image.c_str());
        return false;
    }
    storage_mount(use);
    std::string said = host_console_take();
    if (verbose) fputs(said.c_str(), stderr);
    if (!card_volume().mounted) {
        fprintf(stderr, "veskfs-tool: no veskfs on %s\n", image.c_str());
        return false;
    }
    if (card_volume().damaged)
        fprintf(stderr, "veskfs-tool: %s is damaged: read-only%s\n", image.c_str(),
                card_volume().older_root ? ", the newest changes could not be read" : "");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    host_console_echo(false);
    if (argc > 1 && strcmp(argv[1], "-v") == 0) {
        verbose = true;
        argv++;
        argc--;
    }
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kHelp, stdout);
        return 0;
    }
    if (argc < 3) return usage();
    std::string cmd = argv[1], image = argv[2];
    if (cmd == "mkimage") {
        if (argc < 4) return usage();
        uint64_t mib = strtoull(argv[3], nullptr, 10);
        if (mib < 128 || (mib & (mib - 1)) != 0) {
            fprintf(stderr, "veskfs-tool: the size must be a power of two of at least 128 MiB\n");
            return 1;
        }
        if (!make_image(image, mib)) {
            fprintf(stderr, "veskfs-tool: cannot write %s\n", image.c_str());
            return 1;
        }
        if (argc > 4 && strcmp(argv[4], "--unformatted") == 0) return 0;
        return mount(image, MountUse::write) ? 0 : 1;
    }
    bool writes = cmd == "put" || cmd == "mkdir";
    if (!mount(image, writes ? MountUse::write : MountUse::look)) return 1;
    std::string path = split_path(argc > 3 ? argv[3] : "");  // taken from the root
    if (cmd == "put") {
        if (argc < 4) return usage();
        int fd = argc > 4 ? open(argv[4], O_RDONLY) : 0;
        std::vector<uint8_t> data;
        if (fd < 0 || !read_all(fd, data)) {
            fprintf(stderr, "veskfs-tool: cannot read %s\n", argc > 4 ? argv[4] : "stdin");
            return 1;
        }
        if (Status s = write_file(card_volume(), path, data.data(), data.size()); s != Status::ok) {
            write_failed("writing", path, s);
            return 1;
        }
        return 0;
    }
    if (cmd == "mkdir") {
        if (argc < 4) return usage();
        if (Status s = make_folder(card_volume(), path); s != Status::ok) {
            write_failed("mkdir", path, s);
            return 1;
        }
        return 0;
    }
    if (cmd == "ls") {
        FolderListing listing;
        read_dir_at(card_volume(), listing, path);
        if (listing.status == ListStatus::unreadable) {
            fprintf(stderr, "veskfs-tool: damaged: %s\n", path.empty() ? "/" : path.c_str());
            return 1;
        }
        if (listing.status != ListStatus::read) {
            fprintf(stderr, "veskfs-tool: no folder %s\n", path.c_str());
            return 1;
        }
        for (uint32_t i = 0; i < listing.count; i++) {
            const FolderEntry& e = listing.entries[i];
            std::string name(reinterpret_cast<const char*>(e.name), e.name_len);
            if (e.is_folder) {
                printf("%s/\n", name.c_str());
            } else {
                std::vector<uint8_t> data;
                if (read_file_checked(card_volume(), path.empty() ? name : path + "/" + name, data) ==
                    ReadStatus::read_error)
                    printf("%s damaged\n", name.c_str());
                else
                    printf("%s %zu\n", name.c_str(), data.size());
            }
        }
        return 0;
    }
    if (cmd == "tree") {
        fputs(fs_tree_text(card_volume(), path).c_str(), stdout);
        return 0;
    }
    if (cmd == "cat") {
        std::vector<uint8_t> data;
        ReadStatus status = read_file_checked(card_volume(), path, data);
        if (status != ReadStatus::read) {
            fprintf(stderr, status == ReadStatus::read_error ? "veskfs-tool: damaged: %s\n" : "veskfs-tool: no file %s\n",
                    path.c_str());
            return 1;
        }
        return fwrite(data.data(), 1, data.size(), stdout) == data.size() ? 0 : 1;
    }
    return usage();
}
