// The entry of every test binary. Run by hand, a binary finds the source and build trees
// the build was configured with, as ctest's environment gives them; a set variable wins.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/system_register.h"

int main(int argc, char** argv) {
    desktop::system_register();
    setenv("VESK_SOURCE", VESK_SOURCE_DIR, 0);
    setenv("VESK_BUILD", VESK_BUILD_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
