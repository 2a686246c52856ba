#pragma once
// The project importer and the demo generators the editor's commands run.
#include <string_view>

namespace editor {

void import_game(std::string_view path);
// X is "agent", "breaker", "story" or "ovz".
void demo_open(std::string_view x);
void demo_build(std::string_view x);

}  // namespace editor
