#pragma once

#include "base/theme.h"

namespace veskfs {

// The standard folders and sample files of a new home folder ("home/vesk/"), in the
// order they are created.
struct DefaultFile {
    const char* path;  // relative to the home folder
    const char* content;
};

inline constexpr const auto& kDefaultFolders = base::kHomeFolders;
extern const DefaultFile kDefaultFiles[6];

}  // namespace veskfs
