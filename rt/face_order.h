#pragma once
// The solid queue's depth order: a stable sort of (key, arrival) pairs by key.
#include <bit>
#include <cstdint>
#include <vector>

namespace rt {

struct DepthKey {
    uint64_t key;
    uint32_t at;  // arrival number
};

// Ascending keys for descending depths. Depths are finite (a face with another depth
// is never queued); -0 counts as 0, as the comparison of depths has it.
inline uint64_t depth_key(double depth) {
    uint64_t u = std::bit_cast<uint64_t>(depth + 0.0);
    uint64_t ascending = u >> 63 ? ~u : u | (uint64_t{1} << 63);
    return ~ascending;
}

// Sorts keys ascending, equal keys in the order they come (arrival order when they come
// in arrival order); spare is scratch.
void sort_depth_keys(std::vector<DepthKey>& keys, std::vector<DepthKey>& spare);

}  // namespace rt
