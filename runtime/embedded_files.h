#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The file table of the image: read-only files kept in memory, in insertion order.
// Rows are never changed or removed; lookups scan the table.
struct EmbeddedFile {
    std::string path;
    std::span<const uint8_t> contents;  // image data, or `owned`
    std::vector<uint8_t> owned;
};

constexpr uint32_t kEmbeddedFileLimit = 4096;

// Rows over data of the image (not copied) and rows that own their bytes. Both
// drop the row silently once the table holds kEmbeddedFileLimit rows.
void embedded_add(std::string_view path, std::span<const uint8_t> image_data);
void embedded_add_owned(std::string_view path, std::vector<uint8_t> bytes);

std::optional<std::span<const uint8_t>> embedded_lookup(std::string_view path);
bool embedded_is_dir(std::string_view path);

uint32_t embedded_count();
const EmbeddedFile& embedded_row(uint32_t i);

// Enters the fonts built into the image ("assets/font.ttf", "assets/fonts/Daemon.otf");
// called once at start-up, later calls do nothing.
void embedded_add_builtin_assets();

// The 1920x1080 24-bit wallpaper bitmap built into the image.
std::span<const uint8_t> embedded_wallpaper_bmp();

}  // namespace runtime
