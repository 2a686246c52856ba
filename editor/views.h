#pragma once
// The bars, the scene views, the animation panels and the play commands the editor's
// frame and commands call.
#include <string_view>

namespace editor {

void view_tabs();
void toolbar();
void status_bar();
void view3d(double x, double y, double w, double h);
void view2d(double x, double y, double w, double h);
void draw_floating();
void timeline_panel(double x, double y, double w, double h);
void cutscene_panel(double x, double y, double w, double h);
void clip_text_submit(std::string_view value);
void play_start(bool whole_project);
void play_stop();

}  // namespace editor
