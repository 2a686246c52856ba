#pragma once
// Checked-in reference files: `got` is compared with tests/editor/ref/<folder>/<rel>
// ("/" in rel flattened to "_"); with VESK_UPDATE_REFS=1 it is written there instead,
// for review before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

inline void expect_reference_file(std::string_view folder, std::string_view rel, const std::string& got) {
    const char* source = getenv("VESK_SOURCE");
    std::string flat(rel);
    for (char& c : flat)
        if (c == '/') c = '_';
    std::string ref = std::string(source ? source : ".") + "/tests/editor/ref/" + std::string(folder) + "/" + flat;
    if (getenv("VESK_UPDATE_REFS")) {
        std::ofstream(ref, std::ios::binary) << got;
        return;
    }
    std::ifstream in(ref, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no reference " << ref << " (VESK_UPDATE_REFS=1 writes it)";
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << rel;
}
