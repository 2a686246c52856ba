#include "runtime/embedded_files.h"

namespace runtime {

// Symbols of the generated assets.S (fonts from Debian packages, the wallpaper).
extern "C" const uint8_t vesk_asset_font_ttf[], vesk_asset_font_ttf_end[];
extern "C" const uint8_t vesk_asset_daemon_otf[], vesk_asset_daemon_otf_end[];
extern "C" const uint8_t vesk_asset_wallpaper_bmp[], vesk_asset_wallpaper_bmp_end[];

namespace {
std::span<const uint8_t> between(const uint8_t* begin, const uint8_t* end) {
    return std::span<const uint8_t>(begin, static_cast<size_t>(end - begin));
}
}  // namespace

void embedded_add_builtin_assets() {
    static bool added = false;
    if (added) return;
    added = true;
    embedded_add("assets/font.ttf", between(vesk_asset_font_ttf, vesk_asset_font_ttf_end));
    embedded_add("assets/fonts/Daemon.otf", between(vesk_asset_daemon_otf, vesk_asset_daemon_otf_end));
}

std::span<const uint8_t> embedded_wallpaper_bmp() {
    return between(vesk_asset_wallpaper_bmp, vesk_asset_wallpaper_bmp_end);
}

}  // namespace runtime
