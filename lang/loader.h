// The module loader: `use` and `mod` items expanded in place into one flat item list,
// function names of modules prefixed, each module file loaded once per compilation.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lang/ast.h"

namespace lang {

// Joins base and relative, dropping "." and empty segments and letting ".." remove the
// segment before it; the result has no "/" at either end.
std::string normalize_path(std::string_view base, std::string_view relative);

// A source file from the file table of the image; nothing when it is missing or not
// valid UTF-8.
std::optional<std::string> read_source(std::string_view path);

// Appends the expansion of items to out; an error text ends the walk.
std::optional<std::string> load_modules(std::vector<Item> items, const std::string& prefix,
                                        const std::string& root, bool top_level,
                                        std::set<std::string>& seen, std::vector<Item>& out);

}  // namespace lang
