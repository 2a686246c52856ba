#pragma once
// The viewport's keys now live in editor/editor_keys.h; editor/demos/ still reaches
// them as vp:: until it is brought under one spelling.
#include "editor/editor_keys.h"

namespace editor {
namespace vp = keys;
}  // namespace editor
