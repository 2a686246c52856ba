#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"

std::string resolve_path(std::string_view path);

std::string fs_home();
std::string fs_cwd();
std::string fs_join(std::string_view a, std::string_view b);
std::string fs_parent(std::string_view path);

// The current run context's folder: a program's, none outside a program.
void fs_set_current_folder(std::optional<std::string> folder);
const std::optional<std::string>& fs_current_folder();

// The two user-name fields written into new card entries; the first is the user of
// fs_home. Each is a text up to its first zero byte. "root" at boot.
extern uint8_t fs_user_names[2][16];
std::string fs_user_name(int which);
// Both fields (the card layer sets "vesk" when it formats a card).
void fs_set_user_names(std::string_view name);
