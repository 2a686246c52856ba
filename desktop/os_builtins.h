#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"
#include "runtime/value.h"

namespace desktop {

// The desktop builtins: start and describe the system, draw its furniture.

// Adds the dialog and os_ names to the runtime's builtins.
void register_desktop_builtins();

// Starts the devices of the desktop once; answers whether HDMI audio runs.
bool os_boot();
void os_console(std::string_view command);
bool os_app_run(std::string_view reference);
std::string os_user();
std::string os_info(std::string_view key);
std::vector<std::string> os_home_folders();
bool os_wallpaper();
// Builtin form: x, y, name, is_folder, scale as call arguments.
void os_file_icon(const runtime::Value* args, uint64_t count);

// os_boot's network step: the Ethernet start and, with a link, a lease (given up after
// 12 s of silence); says what failed.
void os_start_network();
// The home folders and sample files entered into the file table (os_boot's file step).
void os_add_home_files();
// The sample files: paths below "home/vesk/" and their contents.
struct SampleFile {
    const char* name;
    std::string_view contents;
};
std::array<SampleFile, 6> os_sample_files();

// A file or folder icon at (x, y), written outright into the canvas; scale below 2 is 1.
void draw_file_icon(gfx::Surface& surface, int64_t x, int64_t y, std::string_view name, bool is_folder,
                    int64_t scale);

}  // namespace desktop
