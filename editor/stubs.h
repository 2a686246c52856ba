#pragma once
// What a part of the editor that is not built yet answers when it is asked to act.
#include <string_view>

namespace editor {

// Sets the status to the feature's name followed by ": not available yet".
void not_available(std::string_view feature);

// Fills a panel's rectangle in the panel colour: the space the panel will take.
void fill_panel(double x, double y, double w, double h);

}  // namespace editor
