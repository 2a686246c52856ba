#include "desktop/os_builtins.h"
#include "fs/default_files.h"

namespace desktop {

// The card's sample files, in the order the image's home lists them, with the
// welcome text of a home that cannot be written to.
std::array<SampleFile, 6> os_sample_files() {
    auto card = veskfs::default_files();
    auto content = [&](std::string_view path) {
        for (const veskfs::DefaultFile& f : card)
            if (path == f.path) return f.content;
        return std::string_view();
    };
    return {{
        {"Scripts/fib.vesk", content("Scripts/fib.vesk")},
        {"Graphics/spiral.vesk", content("Graphics/spiral.vesk")},
        {"Graphics/gfx.vesk", content("Graphics/gfx.vesk")},
        {"Scripts/hello.vesk", content("Scripts/hello.vesk")},
        {"Graphics/vesk-badge.svg", content("Graphics/vesk-badge.svg")},
        {"Documents/Welcome.txt", veskfs::image_welcome_text()},
    }};
}

}  // namespace desktop
