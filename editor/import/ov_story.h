#pragma once
// What the Orvane import reads from the earlier game's folder: the story order, the
// dialogue lines (state lists ov_scene and ov_lines, one index per line), voice files,
// music and the names of story scenes and speakers.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr std::string_view kOvScene = "ov_scene", kOvLines = "ov_lines";

std::string ov_scene_id(std::string_view header);
std::vector<std::string> ov_insert_scene(const std::vector<std::string>& order, std::string_view id);
std::string ov_title(std::string_view id);
std::string ov_role(std::string_view speaker);
std::string ov_two(double n);
std::string ov_mesh(std::string_view folder, std::string_view name);
std::string ov_music_file(std::string_view folder, std::string_view name);
std::vector<std::string> ov_music_stems(std::string_view folder);
std::string ov_scene_music(std::string_view folder, std::string_view id, const std::vector<std::string>& stems);
// Appends a line per usable voice file of the scene; how many it appended.
double ov_lines_from_module(std::string_view folder, std::string_view id);
// Reads cutscenes_dialog.txt into ov_scene/ov_lines; the accepted headers in file order.
std::vector<std::string> ov_read_dialog(std::string_view folder);

// One entry of a folder listing, in name order.
struct OvEntry {
    std::string name;
    bool is_folder;
};
std::vector<OvEntry> ov_list(std::string_view folder);

}  // namespace editor
