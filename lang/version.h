#pragma once
// The language's version: `vesk --version` prints it and the editor shows it as its engine.
#include <string_view>

namespace lang {

inline constexpr std::string_view kVeskVersion = "2030.1";

}  // namespace lang
