#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Paths: "/" between parts ("\" accepted). The normal form has no leading or trailing
// "/", no empty, "." or ".." parts; the root is the empty text.

// The normal form of a path; a ".." at the root is dropped.
std::string split_path(std::string_view path);
// The normal form of folder + "/" + name.
std::string path_child(std::string_view folder, std::string_view name);
// The normal form with one leading "/": the form the card file system takes.
std::string path_absolute(std::string_view path);
// The non-empty parts between "/" of a normal or absolute path, into out; false when
// there are more than max.
bool split_components(std::string_view path, std::string_view* out, size_t max, size_t& count);

}  // namespace base
