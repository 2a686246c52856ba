#pragma once
// The review sheet of the toolkit: every icon at sizes 8, 16, 24 and 48 and every
// state of the value widgets, drawn in the UI font into the program window. The host
// command widget_sheet writes it as a PNG; the image draws it for "selftest widgets".
#include <string_view>

namespace rt {

// The UI font the sheet draws with.
inline constexpr std::string_view kSheetFont = "assets/fonts/Daemon.otf";

// Opens the window, draws the sheet and presents it; false without a window or font.
bool widget_sheet_show();
// Adds "widgets", which shows the sheet and prints its hash, to the self-tests.
void register_widgets_selftests();

}  // namespace rt
