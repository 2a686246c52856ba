#include "host/host_folder_card.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/replace_file.h"
#include "runtime/files_card.h"

using namespace runtime;

namespace host {

namespace {

std::string base_dir, real_folder;

std::string joined(std::string_view card) {
    return base_dir == "/" ? "/" + std::string(card) : base_dir + "/" + std::string(card);
}

bool in_folder(const std::string& real) {
    return real == real_folder || real.starts_with(real_folder == "/" ? "/" : real_folder + "/");
}

// The host path of a card path, or "" when it leaves the folder (also through a link).
// A path the system cannot find fails realpath too: one lstat answers that, where
// realpath would read every part of the path first (programs ask for absent files often).
std::string host_path(std::string_view card) {
    std::string path = joined(card);
    struct stat st;
    char real[PATH_MAX];
    if (lstat(path.c_str(), &st) != 0 || !realpath(path.c_str(), real) || !in_folder(real)) return "";
    return real;
}

bool mounted() { return true; }

veskfs::PathKind lookup(std::string_view p) {
    std::string h = host_path(p);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0) return veskfs::PathKind::none;
    if (S_ISDIR(st.st_mode)) return veskfs::PathKind::folder;
    return S_ISREG(st.st_mode) ? veskfs::PathKind::file : veskfs::PathKind::none;
}

// Resolved once, checked to be a regular file before it is opened (a FIFO would block
// the open), and read straight into the result, sized by the file's length.
std::optional<std::vector<uint8_t>> read(std::string_view p) {
    std::string h = host_path(p);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    int fd = open(h.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One byte past the length, so that the read that finds the end needs no growing.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    ssize_t n;
    while (true) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n <= 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (n < 0) return std::nullopt;
    bytes.resize(used);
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

// Makes the folders of a card path that do not exist yet, each one checked to lie in
// the folder, and answers the last one's host path ("" when a part leaves the folder
// or is not a folder).
std::string make_folders(std::string_view card) {
    std::string done;
    size_t at = 0;
    while (true) {
        size_t slash = card.find('/', at);
        std::string_view part = card.substr(0, slash);
        std::string h = host_path(part);
        struct stat st;
        if (h.empty()) {
            // Missing, or a way out: a way out stays refused, as mkdir on a link fails.
            std::string parent = done.empty() ? host_path("") : done;
            std::string_view name = card.substr(at, slash == std::string_view::npos ? slash : slash - at);
            if (parent.empty() || name.empty() || name == "." || name == "..") return "";
            h = parent + "/" + std::string(name);
            if (mkdir(h.c_str(), 0777) != 0 && errno != EEXIST) return "";
            h = host_path(part);
            if (h.empty()) return "";
        }
        if (stat(h.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
        done = h;
        if (slash == std::string_view::npos) return done;
        at = slash + 1;
    }
}

bool make_folder(std::string_view p) { return !make_folders(p).empty(); }

// Why a write to the host folder failed, as the card's own kinds, so that a program
// is told the same as on the image (a full disk or a file-size limit is a full card).
veskfs::Status write_status(int error) {
    switch (error) {
    case ENOSPC: case EDQUOT: case EFBIG: return veskfs::Status::disk_full;
    case EROFS: return veskfs::Status::read_only;
    default: return veskfs::Status::io_error;
    }
}

// A whole file, written where the card path leads inside the folder: through a link
// that stays inside, never through one that leaves it. The old file is replaced only
// once the new one is whole, and one the user cannot write stays as it is.
veskfs::Status write(std::string_view p, const uint8_t* data, size_t len) {
    using veskfs::Status;
    size_t slash = p.rfind('/');
    std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return Status::refused;
    std::string parent = slash == std::string_view::npos ? host_path("") : make_folders(p.substr(0, slash));
    if (parent.empty()) return Status::refused;
    std::string target = parent == "/" ? "/" + std::string(name) : parent + "/" + std::string(name);
    struct stat st;
    if (lstat(target.c_str(), &st) == 0) {
        target = host_path(p);  // an existing file or link: where it really is
        if (target.empty() || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::refused;
        if (access(target.c_str(), W_OK) != 0) return write_status(errno);
    }
    size_t cut = target.rfind('/');
    std::string folder = cut == 0 ? "/" : target.substr(0, cut);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return write_status(errno);
    bool ok = replace_file_at(dir, target.substr(cut + 1),
                              std::string_view(reinterpret_cast<const char*>(data), len));
    int why = errno;
    ::close(dir);
    return ok ? Status::ok : write_status(why);
}

const CardOps folder_card{mounted, lookup, read, read_dir, head, make_folder, write, nullptr, host_path};

}  // namespace

void host_folder_card_install(const std::string& base, const std::string& folder) {
    base_dir = base;
    char real[PATH_MAX];
    real_folder = realpath(folder.c_str(), real) ? real : folder;
    card_ops_install(&folder_card);
}

void host_folder_card_remove() { card_ops_install(nullptr); }

}  // namespace host
