#pragma once
// Cutscene clips: the commands of the track and clip context menus and the clip
// editor dialog ("clip").
#include <string_view>

namespace editor {

// Runs a track or clip menu row: "clip.new:TRACK:KIND", "clip.edit", "clip.dup",
// "clip.split", "clip.delete". The argument is not used; the commands other than
// "clip.new:" act on `clip_sel`. Gives 0.
double clip_ctx_action(std::string_view cmd, std::string_view arg);

// One frame of the clip editor dialog on clip `clip_sel`.
void modal_clip();

}  // namespace editor
