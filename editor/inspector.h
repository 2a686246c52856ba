#pragma once
// The inspector's parts that other files call: the block of fields that a node's kind
// has, the summary shown with nothing selected, and the colour swatches.
#include <string_view>

namespace editor {

// Draws the kind's own fields for the node at `row` from the top y down and applies
// what the user changed; gives the row top below the block.
double inspector_kind(double x, double y, double w, double row, std::string_view kind);

// The scene and project summary with its dialog buttons (nothing selected).
void inspector_scene_summary(double x, double y, double w);

// The colour of swatch i (0..8) that the inspector and "node.color:i" apply: the seven
// palette colours, then white and grey.
double node_swatch(double i);

}  // namespace editor
