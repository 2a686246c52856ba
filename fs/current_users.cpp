#include "fs/current_users.h"

#include <cstring>

namespace veskfs {

uint8_t fs_user_names[2][16] = {{'r', 'o', 'o', 't'}, {'r', 'o', 'o', 't'}};

std::string fs_user_name(int which) {
    const uint8_t* b = fs_user_names[which];
    size_t n = 0;
    while (n < 16 && b[n]) n++;
    return std::string(reinterpret_cast<const char*>(b), n);
}

void fs_set_user_names(std::string_view name) {
    for (auto& field : fs_user_names) {
        memset(field, 0, sizeof field);
        memcpy(field, name.data(), name.size() < sizeof field ? name.size() : sizeof field);
    }
}

}  // namespace veskfs
