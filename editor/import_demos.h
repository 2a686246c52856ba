#pragma once
// The demo generators the editor's commands run.
#include <string_view>

namespace editor {

// X is "agent", "breaker", "story" or "ovz".
void demo_open(std::string_view x);
void demo_build(std::string_view x);

}  // namespace editor
