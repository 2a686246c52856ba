#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace veskfs {

struct Volume;

// The two user-name fields that a volume writes into new entries (Volume::users); the
// first is also the user of the home folder. "root" until the card's mount sets both
// to "vesk".
std::string fs_user_name(const Volume& v, int which);
void set_user_names(Volume& v, std::string_view name);

}  // namespace veskfs
