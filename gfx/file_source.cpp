/*
 * Holds the one registered reader and passes paths to it; registering again replaces it, and null
 * removes it.
 */
#include "gfx/file_source.h"

namespace gfx {

namespace {
FileSource registered_source = nullptr;
}  // namespace

void gfx_set_file_source(FileSource source) { registered_source = source; }

std::optional<std::vector<uint8_t>> gfx_read_file(std::string_view path) {
    if (!registered_source) return std::nullopt;
    return registered_source(path);
}

}  // namespace gfx
