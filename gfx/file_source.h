#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

// Where pictures and fonts named by path come from. The file layer, above gfx,
// registers its reader at start-up; without one every path reads as missing.
using FileSource = std::optional<std::vector<uint8_t>> (*)(std::string_view path);
void gfx_set_file_source(FileSource source);
std::optional<std::vector<uint8_t>> gfx_read_file(std::string_view path);

}  // namespace gfx
