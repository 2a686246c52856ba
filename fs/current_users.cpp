#include "fs/current_users.h"

#include <cstring>

#include "fs/volume.h"

namespace veskfs {

std::string fs_user_name(const Volume& v, int which) {
    const uint8_t* b = v.users[which];
    size_t n = 0;
    while (n < 16 && b[n]) n++;
    return std::string(reinterpret_cast<const char*>(b), n);
}

void set_user_names(Volume& v, std::string_view name) {
    for (auto& field : v.users) {
        memset(field, 0, sizeof field);
        memcpy(field, name.data(), name.size() < sizeof field ? name.size() : sizeof field);
    }
}

}  // namespace veskfs
