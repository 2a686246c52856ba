/*
 * Answers platform operations in two ways for callers that need no real device. The recording
 * double logs a call, then answers from the test's table or the fixed answers. The folder double
 * splits a path argument into parts; operations that change something walk those parts by
 * descriptor, while reads and listings open the joined host path. errno carries the reason for a
 * failed write from open_folder and replace_file_at through write_bytes to made(), so each close
 * on that path saves and restores it.
 */
#include "host/plat_fakes.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/utf8.h"
#include "host/replace_file.h"
#include "rt/value.h"
#include "runtime/files.h"

using namespace base;
using namespace runtime;

namespace host {

namespace fs = std::filesystem;

// The call is logged before the answer is looked up, so scripted answers show in the log too. The
// arguments go into a vector of the log's own because a span only borrows them.
Value RecordingPlatform::call(rt::PlatOp op, std::span<const Value> args) {
    calls.push_back(Call{op, std::string(rt::plat_op_name(op)), std::vector<Value>(args.begin(), args.end())});
    auto it = answers.find(op);
    if (it != answers.end()) return it->second;
    return rt::plat_fixed(op, args);
}

// Passing false stores an explicit false answer; it does not remove the entry and go back to the
// fixed one.
void RecordingPlatform::draw_natively(bool on) { answers[rt::PlatOp::has_3d] = Value::boolean(on); }

std::vector<std::string> RecordingPlatform::lines(std::string_view part) const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        // A substring match, so the default empty part keeps every call.
        if (c.name.find(part) == std::string::npos) continue;
        std::string line = c.name;
        for (const Value& a : c.args) {
            line += ' ';
            rt::display(line, a);
        }
        out.push_back(std::move(line));
    }
    return out;
}

FolderPlatform::FolderPlatform() {
    // mkdtemp fills in the X's in place, hence the writable string. If it fails root_ stays empty,
    // and then host_path gives "" and writes, folders, deletes and copies answer false.
    std::string pattern = (fs::temp_directory_path() / "vesk-plat-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
}

FolderPlatform::~FolderPlatform() {
    std::error_code ec;
    // A given root is kept. The error_code form keeps a failed removal from throwing out of the
    // destructor.
    if (!root_.empty() && !keep_) fs::remove_all(root_, ec);
}

namespace {

// The parts of a platform path below the root, or false when it climbs out.
bool parts_of(std::string_view path, std::vector<std::string_view>& parts) {
    // Purely textual: both slashes separate, empty parts and "." vanish, and ".." drops the part
    // before it. "/a/./b/../c" gives a, c; "a/../../b" fails at the second "..", when nothing is
    // left to drop. An empty path gives no parts, which means the root itself. The parts are views
    // into path, so its text must outlive them.
    size_t from = 0;
    while (from <= path.size()) {
        size_t at = path.find_first_of("/\\", from);
        if (at == std::string_view::npos) at = path.size();
        std::string_view part = path.substr(from, at - from);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = at + 1;
    }
    return true;
}

}  // namespace

std::string FolderPlatform::host_path(std::string_view path) const {
    std::vector<std::string_view> parts;
    if (root_.empty() || !parts_of(path, parts)) return "";
    std::string out = root_;
    for (std::string_view p : parts) (out += '/') += p;
    return out;
}

namespace {

// A missing argument reads as none, so a short argument list never indexes past the span.
Value arg(std::span<const Value> a, size_t i) { return i < a.size() ? a[i] : Value::none(); }

// The folder of the first n parts under root, opened part by part without following a
// link, so that what is written there lies inside the root. With make, a missing folder
// is made and a link in the way (one left there, leading anywhere) is replaced by a
// folder: the link goes, what it led to is not touched. -1 with errno on failure.
int open_folder(const std::string& root, const std::vector<std::string_view>& parts, size_t n, bool make) {
    int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = 0; i < n && dir >= 0; i++) {
        std::string part(parts[i]);
        struct stat st;
        bool there = fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        // After a link is removed, `there` becomes false so that the next line makes the folder.
        // If the removal fails it stays true, and the openat below refuses the link.
        if (make && there && S_ISLNK(st.st_mode)) there = unlinkat(dir, part.c_str(), 0) != 0;
        // EEXIST is let through: the openat below decides whether what stands there is a folder.
        if (make && !there && mkdirat(dir, part.c_str(), 0777) != 0 && errno != EEXIST) {
            int why = errno;
            close(dir);
            errno = why;
            return -1;
        }
        // Opened relative to the parent descriptor, which is then closed, so one descriptor is
        // held between steps. A failure makes dir negative and ends the loop, with errno from
        // openat and not from close.
        int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int why = errno;
        close(dir);
        errno = why;
        dir = next;
    }
    return dir;
}

// Replaces the named file below the root (see replace_file_at).
bool write_bytes(const std::string& root, const std::vector<std::string_view>& parts, std::string_view bytes) {
    // No parts means the root itself, which is a folder and has no name to replace.
    if (parts.empty()) {
        errno = EISDIR;
        return false;
    }
    // Only the parents are opened, and none is made: writing "a/b.txt" fails when "a" does not
    // exist.
    int dir = open_folder(root, parts, parts.size() - 1, false);
    if (dir < 0) return false;
    bool ok = replace_file_at(dir, std::string(parts.back()), bytes);
    int why = errno;
    close(dir);
    errno = why;
    return ok;
}

std::optional<std::string> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A flat list with three values for each entry: name, 1 for a folder or 0, and size. A folder "a"
// and a 5-byte "b.txt" give a, 1, 0, b.txt, 0, 5. Names starting with a dot are left out, which
// also hides the temporary files of replace_file_at.
Value listing(const std::string& dir) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string()[0] != '.') entries.push_back(e);
    // Directory iteration has no set order; sorting by name makes the answer repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    std::vector<Value> items;
    for (const auto& e : entries) {
        bool folder = e.is_directory(ec);
        items.push_back(rt::text(e.path().filename().string()));
        items.push_back(rt::num(folder ? 1 : 0));
        items.push_back(rt::num(folder ? 0 : static_cast<double>(e.file_size(ec))));
    }
    return list_value_new(items.data(), items.size());
}

}  // namespace

bool FolderPlatform::made(bool ok, const std::string& path) {
    // Only the first failure is kept until the caller clears it. errno must still be the one from
    // the failed step; when it is 0 the path stands alone.
    if (!ok && failed_write.empty()) failed_write = path + (errno ? ": " + std::string(strerror(errno)) : "");
    return ok;
}

Value FolderPlatform::call(rt::PlatOp op, std::span<const Value> a) {
    auto path = [&](size_t i) { return host_path(rt::display(arg(a, i))); };
    std::error_code ec;
    // Cleared so that an old error is not reported by made() as the reason for this call's
    // failure.
    errno = 0;
    if (op == rt::PlatOp::can_write) return rt::boolean(true);
    // Writes, folders made and deletes go through no link below the root.
    std::vector<std::string_view> parts;
    std::string shown_path;
    // parts points into shown_path, so both live outside the lambda and change together; a second
    // call replaces the first call's parts.
    auto parts_at = [&](size_t i) {
        shown_path = rt::display(arg(a, i));
        parts.clear();
        return !root_.empty() && parts_of(shown_path, parts);
    };
    if (op == rt::PlatOp::write) {
        if (!parts_at(0)) return rt::boolean(false);
        std::string p = path(0);
        return rt::boolean(made(write_bytes(root_, parts, rt::display(arg(a, 1))), p));
    }
    if (op == rt::PlatOp::mkdir) {
        if (!parts_at(0)) return rt::boolean(false);
        std::string p = path(0);
        // All parts are opened with make set, so missing parents are made as well, and a folder
        // that already exists counts as success.
        int dir = open_folder(root_, parts, parts.size(), true);
        if (dir >= 0) close(dir);
        return rt::boolean(made(dir >= 0, p));
    }
    if (op == rt::PlatOp::delete_file) {
        if (!parts_at(0) || parts.empty()) return rt::boolean(false);
        int dir = open_folder(root_, parts, parts.size() - 1, false);
        if (dir < 0) return rt::boolean(false);
        // A link to a file goes as the file would; what it leads to stays.
        std::string name(parts.back());
        struct stat st;
        // The stat follows a link, so a link to a regular file passes, while a folder or a
        // dangling link does not. unlinkat then removes the name itself.
        bool gone = fstatat(dir, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode) && unlinkat(dir, name.c_str(), 0) == 0;
        close(dir);
        return rt::boolean(gone);
    }
    if (op == rt::PlatOp::copy) {
        std::string from = path(0), to = path(1);
        // An empty source path means it left the root, and is refused before the system's files
        // are tried.
        if (from.empty() || !parts_at(1)) return rt::boolean(false);
        std::optional<std::string> bytes = read_bytes(from);
        if (!bytes) {
            // Not in the folder: the system's own files (built-in assets).
            auto system = read_file(rt::display(arg(a, 0)));
            if (!system) return rt::boolean(false);
            bytes = std::string(system->begin(), system->end());
        }
        return rt::boolean(made(write_bytes(root_, parts, *bytes), to));
    }
    if (op == rt::PlatOp::read) {
        std::string p = path(0);
        // Without a regular file here, control falls to the fixed answer at the end. Bytes that
        // are not valid UTF-8 are answered as an empty text.
        if (!p.empty() && fs::is_regular_file(p, ec)) {
            std::string bytes = read_bytes(p).value_or("");
            return rt::text(utf8_valid(bytes) ? bytes : "");
        }
    }
    if (op == rt::PlatOp::list) {
        std::string p = path(0);
        if (!p.empty() && fs::is_directory(p, ec)) return listing(p);
    }
    if (op == rt::PlatOp::is_dir) {
        std::string p = path(0);
        if (!p.empty() && fs::exists(p, ec)) return rt::num(fs::is_directory(p, ec) ? 1 : 0);
    }
    return rt::plat_fixed(op, a);
}

}  // namespace host
