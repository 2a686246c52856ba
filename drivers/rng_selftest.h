#pragma once
// The "rng" self-test of the board's generator. Image only.
namespace drivers {

void register_rng_selftests();

}  // namespace drivers
