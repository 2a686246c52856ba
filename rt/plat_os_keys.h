#pragma once
// State keys of the platform layer.
#include "rt/store.h"

namespace rt::keys {

// The image registry: item i is the path of image handle i.
inline constexpr ListKey os_img{"os_img"};
// The colour of plat_text.
inline constexpr NumKey pen{"pen", 16777215};

}  // namespace rt::keys
