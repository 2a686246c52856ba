#pragma once
// The "gfxkeys" self-test: serial key input while frames are presented.
namespace runtime {

void register_keys_selftests();

}  // namespace runtime
