#pragma once
// The recent-projects list ("recent", most recent first, at most 10) and the Open
// Recent rows built from it ("recent_menu").
#include <string_view>

namespace editor {

inline constexpr double kRecentMax = 10;

void recent_add(std::string_view path);
void recent_menu_rebuild();

}  // namespace editor
