#include "host/host_folder_card.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "runtime/files_card.h"

using namespace runtime;

namespace host {

namespace {

std::string base_dir, real_folder;

// The host path of a card path, or "" when it leaves the folder (also through a link).
std::string host_path(std::string_view card) {
    std::string path = base_dir == "/" ? "/" + std::string(card) : base_dir + "/" + std::string(card);
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return "";
    std::string r = real;
    if (r != real_folder && r.rfind(real_folder == "/" ? "/" : real_folder + "/", 0) != 0) return "";
    return r;
}

bool mounted() { return true; }

veskfs::PathKind lookup(std::string_view p) {
    std::string h = host_path(p);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0) return veskfs::PathKind::none;
    if (S_ISDIR(st.st_mode)) return veskfs::PathKind::folder;
    return S_ISREG(st.st_mode) ? veskfs::PathKind::file : veskfs::PathKind::none;
}

std::optional<std::vector<uint8_t>> read(std::string_view p) {
    if (lookup(p) != veskfs::PathKind::file) return std::nullopt;
    int fd = open(host_path(p).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[16384];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    ::close(fd);
    if (n < 0) return std::nullopt;
    return bytes;
}

bool read_dir(std::string_view p, std::vector<CardDirEntry>& out) {
    if (lookup(p) != veskfs::PathKind::folder) return false;
    std::string h = host_path(p);
    DIR* d = opendir(h.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = p.empty() ? name : std::string(p) + "/" + name;
        veskfs::PathKind kind = lookup(child);  // a link loop or a way out is left out
        if (kind != veskfs::PathKind::none) out.push_back({name, static_cast<uint8_t>(kind == veskfs::PathKind::folder)});
    }
    closedir(d);
    return true;
}

// The size only: a host file's first bytes are never a chunk index.
bool head(std::string_view p, uint64_t& length, std::vector<uint8_t>& bytes) {
    std::string h = host_path(p);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    length = static_cast<uint64_t>(st.st_size);
    bytes.clear();
    return true;
}

bool no_folder(std::string_view) { return false; }
bool no_write(std::string_view, const uint8_t*, size_t) { return false; }

const CardOps folder_card{mounted, lookup, read, read_dir, head, no_folder, no_write, nullptr};

}  // namespace

void host_folder_card_install(const std::string& base, const std::string& folder) {
    base_dir = base;
    char real[PATH_MAX];
    real_folder = realpath(folder.c_str(), real) ? real : folder;
    card_ops_install(&folder_card);
}

void host_folder_card_remove() { card_ops_install(nullptr); }

}  // namespace host
