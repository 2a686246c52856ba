#pragma once
// The three small dialogs: a one-line text prompt, a Yes/Cancel confirmation that runs
// a stored command, and a message with OK. Enter is the default button of each.
#include <string_view>

namespace editor {

void confirm_open(std::string_view title, std::string_view message, std::string_view command);
void info_open(std::string_view title, std::string_view message);

// Bodies, run by modal_overlay after the window is drawn.
void text_dialog();
void confirm_dialog();
void info_dialog();

}  // namespace editor
