#pragma once
// The timeline's layer rows, key diamonds, key buttons and key drags: the parts of
// timeline_panel's frame below and beside the ruler.
#include <vector>

#include "runtime/value.h"

namespace editor {

// The panel rectangle and what the frame read once: track origin and width, playhead,
// scene length and the zoom (the new one after a Ctrl+wheel this frame).
struct TlFrame {
    double x, y, w, h, TX, TW, T, L, Z;
};

// The layers in display order: nodes that own keys (node order), then selected nodes
// that own none (selection order).
std::vector<runtime::Value> tl_layers();

void tl_key_buttons(const TlFrame& f);
void tl_rows(const TlFrame& f);
void tl_key_drags(const TlFrame& f);

}  // namespace editor
