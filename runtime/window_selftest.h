#pragma once
// The "gfx" self-test: the test scene off screen and in the window, hashed.
namespace runtime {

void register_gfx_selftests();

}  // namespace runtime
