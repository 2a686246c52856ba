#pragma once
// The cutscene clip-track editor: six tracks of clip bars on the timeline's time axis
// (`tl_off`, `tl_zoom`) and playhead (`tl_t`).
#include <string>
#include <string_view>

#include "editor/timeline.h"

namespace editor {

inline double cs_px(double t, double x0) { return tl_px(t, x0); }
inline double cs_time(double px, double x0) { return tl_time(px, x0); }

double track_col(std::string_view track);
// One line naming what clip i does: speaker and line, node, file or argument.
std::string clip_label(double i);

}  // namespace editor
