#pragma once
#include <cstdint>

namespace kernel {

// Device memory by physical address. The image runs identity mapped; the host's page
// frames come from one mapping placed below 4 GiB whose addresses stand for physical
// ones. So drivers hand the same numbers to a controller (or its fake) and to the CPU.
inline uint8_t* phys_ptr(uint64_t address) { return reinterpret_cast<uint8_t*>(address); }
inline uint64_t phys_addr(const void* p) { return reinterpret_cast<uint64_t>(p); }

}  // namespace kernel
