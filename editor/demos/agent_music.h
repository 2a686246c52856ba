#pragma once
// The Vesk Agent demo's music: its seven tracks, copied from the editor's
// "assets/music/agent" into the project's "assets/music" with their credits, and the
// paths the scenes name.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

std::vector<std::string_view> ag_music_files();
// Copies the tracks the project lacks, and the credits file every time.
void ag_music_install();
// "assets/music/" + track + ".wav".
std::string ag_music(std::string_view track);
// The track of a menu scene by its title: "Title", "Mission complete" and "Mission
// failed" have their own, every other title the quiet one.
std::string ag_menu_music(std::string_view title);

}  // namespace editor
