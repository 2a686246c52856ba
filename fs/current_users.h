#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace veskfs {

// CurrentUsers: the two user-name fields written into new card entries; the first is
// also the user of the home folder. Each is a text up to its first zero byte, "root"
// at boot; a mount sets both to "vesk".
extern uint8_t fs_user_names[2][16];
std::string fs_user_name(int which);
void fs_set_user_names(std::string_view name);

}  // namespace veskfs
