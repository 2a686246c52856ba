/*
 * Replaces a file in one step by filling a uniquely named temporary file in the same folder and
 * renaming it over the target, removing it again if a step fails.
 */
#include "host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace host {

bool replace_file_at(int dir, const std::string& name, std::string_view bytes) {
    static std::atomic<unsigned> made_count{0};
    std::string temp;
    int fd = -1;
    while (fd < 0) {
        // The process id and counter keep concurrent writers apart; if the name exists anyway,
        // O_EXCL fails and the next number is tried.
        temp = ".vesk-write-" + std::to_string(getpid()) + "-" + std::to_string(made_count++);
        fd = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    bool ok = true;
    struct stat old;
    if (fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    for (size_t put = 0; ok && put < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        // A short write continues from `put`; a write of 0 bytes counts as failure, which prevents
        // an endless loop.
        ok = n > 0;
        if (ok) put += static_cast<size_t>(n);
    }
    // A full disk may show only at the close.
    if (close(fd) != 0) ok = false;
    if (ok) ok = renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    if (!ok) {
        int why = errno;
        unlinkat(dir, temp.c_str(), 0);
        errno = why;
    }
    return ok;
}

}  // namespace host
