#pragma once
// The bottom dock: one of five tools by "dock_tab", and the rule by which status
// messages reach the console log (only in frames that draw the log).

namespace editor {

void dock_panel(double x, double y, double w, double h);
// Records the status message into the log when it differs from the last recorded.
void record_status();

}  // namespace editor
