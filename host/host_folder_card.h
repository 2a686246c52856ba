#pragma once
#include <string>

namespace host {

// The file layer's card operations over a folder of the real file system, for `vesk run`:
// files are read and folders listed when the program asks, never copied up front.
// Card path P names host path base + "/" + P, and only what lies inside `folder` (after
// symbolic links are followed) is seen, and written: files and folders are made inside
// `folder` only, through a link only when it stays inside.
void host_folder_card_install(const std::string& base, const std::string& folder);
void host_folder_card_remove();

}  // namespace host
