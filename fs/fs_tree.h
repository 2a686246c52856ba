#pragma once
#include <string>
#include <string_view>

namespace veskfs {

struct Volume;

// A folder's whole subtree as text, one line per entry in folder order, depth first:
// "PATH/" for a folder, "PATH SIZE BLAKE3-OF-CONTENT" for a file ("PATH unreadable"
// when it cannot be read). A folder object met again in the same walk is not entered
// again: "PATH/ same as FIRST/" names where it was listed. The host tool and the
// image's self-test print the same
// lines, so a card can be compared across the two.
std::string fs_tree_text(Volume& v, std::string_view folder);

}  // namespace veskfs
