#pragma once
// The window, drawing, input, file and system builtin family (builtin_gfx_family in
// runtime/builtins.h) and the argument readers that the desktop's builtins share.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/value.h"

namespace runtime {

// Text argument i of this family: the display text with every "\" made "/".
std::string arg_string(const Value* args, uint64_t count, uint64_t i);
// A path as this family reads it: every "\" made "/".
std::string path_text(std::string_view text);

// Bodies behind names of this family, for C++ callers: the answers of the call by name,
// paths read as path_text reads them.
FolderListing fs_list(std::string_view path);  // fs_list, before it becomes a list value
Value listing_value(const FolderListing& listing);
Value read_file_text(std::string_view path);  // read_file
bool window_is_open();
void window_close();                          // close_window
void pen_theme(bool on);                      // px_theme: the theme remap on or off
double font_load_path(std::string_view path);  // font_load
// Argument 1 split at ",", trimmed, leading dots stripped, ASCII lower-cased, empties
// dropped: the dialogs' extension filters.
std::vector<std::string> arg_string_list(const Value* args, uint64_t count);

}  // namespace runtime
