#pragma once
// The project importer: a folder holding a game written in Vesk becomes a new editor
// project (a gallery of its models, a title menu and launchers for the original).
#include <string>
#include <string_view>
#include <vector>

#include "rt/value.h"

namespace editor {

// Tests the folder and hands it to the Orvane import or the generic one.
void import_game(std::string_view folder);
void import_generic(std::string_view folder);
void import_orvane(std::string_view folder);

// The last non-empty part of the folder path ("\" read as "/"); "" when there is none.
std::string import_project_name(std::string_view folder);

// Builds and saves the project's "scenes/title.vscene": the title or a logo, one button
// per "label|action" row, and the backdrop scene drawn behind ("" for none).
void import_title_menu(std::string_view title, std::string_view logo, const std::vector<std::string>& rows,
                       std::string_view backdrop);
// Writes run_original.bat and run_original.sh, which play the game from its own folder.
void import_write_run_original(std::string_view folder);
// The launcher texts; "" when that launcher cannot be written for these inputs.
std::string import_bat_text(std::string_view folder, std::string_view entry, std::string_view vesk);
std::string import_sh_text(std::string_view folder, std::string_view entry);

}  // namespace editor
