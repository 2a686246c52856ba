#include "fs/default_files.h"

#include <cstdint>

// The sample files, embedded from tools/data at build time (cmake/gen/samples.cmake).
extern "C" const char vesk_sample_0[], vesk_sample_0_end[], vesk_sample_1[], vesk_sample_1_end[],
    vesk_sample_2[], vesk_sample_2_end[], vesk_sample_3[], vesk_sample_3_end[], vesk_sample_4[],
    vesk_sample_4_end[], vesk_sample_5[], vesk_sample_5_end[], vesk_sample_image_welcome[],
    vesk_sample_image_welcome_end[];

namespace veskfs {

namespace {
std::string_view between(const char* begin, const char* end) {
    return std::string_view(begin, static_cast<size_t>(end - begin));
}
}  // namespace

std::array<DefaultFile, 6> default_files() {
    return {{
        {"Scripts/hello.vesk", between(vesk_sample_0, vesk_sample_0_end)},
        {"Graphics/vesk-badge.svg", between(vesk_sample_1, vesk_sample_1_end)},
        {"Documents/Welcome.txt", between(vesk_sample_2, vesk_sample_2_end)},
        {"Scripts/fib.vesk", between(vesk_sample_3, vesk_sample_3_end)},
        {"Graphics/spiral.vesk", between(vesk_sample_4, vesk_sample_4_end)},
        {"Graphics/gfx.vesk", between(vesk_sample_5, vesk_sample_5_end)},
    }};
}

std::string_view image_welcome_text() { return between(vesk_sample_image_welcome, vesk_sample_image_welcome_end); }

}  // namespace veskfs
