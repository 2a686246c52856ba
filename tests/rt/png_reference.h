#pragma once
// Compares a drawn surface with a reviewed PNG under tests/rt/ref/ (or another folder
// of the source tree). With
// VESK_UPDATE_REFS=1 the surface is written there instead (review it before committing);
// on a difference the drawn picture goes to VESK_ARTIFACTS (default /tmp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "host/host_board.h"

inline void expect_matches_reference(const gfx::Surface& s, const std::string& name,
                                     const std::string& folder = "tests/rt/ref/") {
    std::vector<uint8_t> png = board::host_png_encode(s.pixels.data(), static_cast<uint32_t>(s.width),
                                               static_cast<uint32_t>(s.height), s.stride);
    ASSERT_FALSE(png.empty());
    const char* source = getenv("VESK_SOURCE");
    std::string ref = std::string(source ? source : ".") + "/" + folder + name;
    const char* update = getenv("VESK_UPDATE_REFS");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(board::host_write_bytes(ref, png)) << ref;
        return;
    }
    std::ifstream in(ref, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no reference " << ref << " (VESK_UPDATE_REFS=1 writes it)";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::Picture want = gfx::decode_png(bytes);
    ASSERT_FALSE(want.failed) << ref;
    ASSERT_EQ(want.width, s.width);
    ASSERT_EQ(want.height, s.height);
    uint64_t differ = 0;
    for (uint64_t y = 0; y < s.height; y++)
        for (uint64_t x = 0; x < s.width; x++)
            differ += (want.at(x, y) & 0xFFFFFF) != (s.pixels.data()[y * s.stride + x] & 0xFFFFFF);
    if (differ) {
        const char* dir = getenv("VESK_ARTIFACTS");
        std::string out = std::string(dir ? dir : "/tmp") + "/" + name;
        board::host_write_bytes(out, png);
        ADD_FAILURE() << differ << " pixels differ from " << ref << "; drawn: " << out;
    }
}
