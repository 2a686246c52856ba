#pragma once
// The window, drawing, input, file and system builtin family (builtin_gfx_family in
// runtime/builtins.h) and the argument readers that the desktop's builtins share.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace runtime {

// Text argument i of this family: the display text with every "\" made "/".
std::string arg_string(const Value* args, uint64_t count, uint64_t i);
// Argument 1 split at ",", trimmed, leading dots stripped, ASCII lower-cased, empties
// dropped: the dialogs' extension filters.
std::vector<std::string> arg_string_list(const Value* args, uint64_t count);

}  // namespace runtime
