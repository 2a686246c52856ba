#pragma once
// The Add to Scene palette: one tile per node kind the edited scene can hold; a press
// on a tile closes the palette and adds a node of that kind.
#include <string_view>

namespace editor {

// The one-line description of a node kind; "" for a kind it does not know.
std::string_view kind_blurb(std::string_view kind);
void modal_addnode();

}  // namespace editor
