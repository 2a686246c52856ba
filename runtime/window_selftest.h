#pragma once
// The "gfx" self-test: the test scene off screen and in the window, and the blend
// kernel's parts off screen, hashed.
namespace runtime {

void register_gfx_selftests();

}  // namespace runtime
