#include "runtime/embedded_files.h"

namespace runtime {

namespace {

std::vector<EmbeddedFile>& table() {
    static std::vector<EmbeddedFile> rows;
    return rows;
}

std::string_view drop_dot_slashes(std::string_view p) {
    while (p.size() >= 2 && p[0] == '.' && p[1] == '/') p.remove_prefix(2);
    return p;
}

// A stored "/" also matches a looked-up "\".
bool path_matches(std::string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) return false;
    for (size_t i = 0; i < stored.size(); i++) {
        if (stored[i] != wanted[i] && !(stored[i] == '/' && wanted[i] == '\\')) return false;
    }
    return true;
}

}  // namespace

void embedded_add(std::string_view path, std::span<const uint8_t> image_data) {
    if (table().size() >= kEmbeddedFileLimit) return;
    table().push_back(EmbeddedFile{std::string(path), image_data, {}});
}

void embedded_add_owned(std::string_view path, std::vector<uint8_t> bytes) {
    if (table().size() >= kEmbeddedFileLimit) return;
    EmbeddedFile& row = table().emplace_back();
    row.path = std::string(path);
    row.owned = std::move(bytes);
    // The vector's buffer does not move when the table grows: rows move, buffers stay.
    row.contents = std::span<const uint8_t>(row.owned.data(), row.owned.size());
}

std::optional<std::span<const uint8_t>> embedded_lookup(std::string_view path) {
    path = drop_dot_slashes(path);
    for (const EmbeddedFile& row : table()) {
        if (path_matches(row.path, path)) return row.contents;
    }
    return std::nullopt;
}

bool embedded_is_dir(std::string_view path) {
    path = drop_dot_slashes(path);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path.empty() || path == ".") return true;
    for (const EmbeddedFile& row : table()) {
        if (row.path.size() > path.size() && row.path.compare(0, path.size(), path) == 0 &&
            row.path[path.size()] == '/')
            return true;
    }
    return false;
}

uint32_t embedded_count() { return static_cast<uint32_t>(table().size()); }

const EmbeddedFile& embedded_row(uint32_t i) { return table()[i]; }

}  // namespace runtime
