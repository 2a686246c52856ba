#pragma once
#include <array>
#include <string_view>

#include "base/theme.h"

namespace veskfs {

// The standard folders and sample files of a new home folder ("home/vesk/"), in the
// order they are created.
struct DefaultFile {
    const char* path;  // relative to the home folder
    std::string_view content;
};

inline constexpr const auto& kDefaultFolders = base::kHomeFolders;
std::array<DefaultFile, 6> default_files();

// The welcome text of a home built into the image, which cannot be written to.
std::string_view image_welcome_text();

}  // namespace veskfs
