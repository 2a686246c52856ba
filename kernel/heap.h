#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kernel {

// The kernel heap: blocks with an 8-byte header. Up to 2,048 bytes (header included)
// from eight size classes carved from single frames; larger ones take a power-of-two
// run of frames. Gives nullptr when no memory is left; never prints.
void* heap_alloc(uint64_t size);
void heap_free(void* p);
// Whether heap_alloc(size) would give a block now (a program's budget asks before it
// builds scratch memory the C++ library would otherwise take or stop the system for).
bool heap_has_room(uint64_t size);

// Usable bytes of a block from heap_alloc (its class or run size less the header).
uint64_t heap_block_size(const void* p);
// Bytes currently handed out (block sizes including headers): flat across a frame
// of a program that leaves nothing behind.
uint64_t heap_bytes_in_use();
// Forgets the class free lists (tests that reset the frame pool call this too).
void heap_reset();

// Owns a heap block and gives it back on every road out.
struct HeapFree {
    void operator()(void* p) const { heap_free(p); }
};
template <class T>
using HeapPtr = std::unique_ptr<T, HeapFree>;

constexpr uint64_t kHeapClassSizes[8] = {16, 32, 64, 128, 256, 512, 1024, 2048};
constexpr uint64_t kHeapFrameBit = 0x8000000000000000ull;

}  // namespace kernel
