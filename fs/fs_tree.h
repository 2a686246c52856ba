#pragma once
#include <string>
#include <string_view>

namespace veskfs {

// A folder's whole subtree as text, one line per entry in folder order, depth first:
// "PATH/" for a folder, "PATH SIZE BLAKE3-OF-CONTENT" for a file ("PATH unreadable"
// when it cannot be read). The host tool and the image's self-test print the same
// lines, so a card can be compared across the two.
std::string fs_tree_text(std::string_view folder);

}  // namespace veskfs
