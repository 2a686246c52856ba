#pragma once
// Heap layout of the value objects, for the runtime's own files. Every object is
// preceded by an 8-byte header: the reference count (32 bits) and flags (32 bits).
#include <cstdint>

#include "runtime/value.h"

namespace runtime {

struct ListVec {
    uint64_t capacity;
    Value* items;  // slots [0, length) are live values; the rest is raw memory
    uint64_t length;
};

struct ListCell {
    ListVec* vector;
    uint64_t visible;
};

constexpr uint32_t kStringValidUtf8 = 1;  // string header flag, set once at creation (string_text reads bit 0)

// Object memory from the kernel heap (starting the kernel first if needed). A failed
// allocation stops the system, except in a run with a heap budget: there it gives
// nullptr and marks the run out of memory, and every caller below hands back none
// (or leaves its list as it was) so the run ends cleanly with that error.
void* value_alloc(uint64_t bytes);
// A request too large to try: out of memory as above.
void value_refused();
// Whether a builtin may build `bytes` of scratch memory (a C++ string or vector it turns
// into a value) without taking the heap past the run's budget or asking for a block
// larger than the heap has: false, with the run out of memory as above, when it may
// not. Always true outside a budgeted run.
bool value_budget_room(uint64_t bytes);
// An object of `bytes` with its header (count 1, the given flags); the address returned
// is the object's, as stored in a word's payload. nullptr as value_alloc.
void* object_new(uint64_t bytes, uint32_t flags);
inline uint32_t& object_flags(void* obj) { return reinterpret_cast<uint32_t*>(obj)[-1]; }
inline uint32_t object_flags(const void* obj) { return reinterpret_cast<const uint32_t*>(obj)[-1]; }
[[noreturn]] void value_out_of_memory();

ListVec* vector_new(uint64_t capacity);  // nullptr as value_alloc
ListCell* cell_of(const Value& list);  // nullptr unless a list with a non-zero payload
// A new cell over vec (adding a reference to vec) showing `visible` items; none, with
// vec released when nothing else holds it, when the cell cannot be had.
Value cell_value_new(ListVec* vec, uint64_t visible);
inline void vector_retain(ListVec* vec) { reinterpret_cast<uint32_t*>(vec)[-2]++; }
// Gives back a vector that no cell holds yet, with the references its items hold.
void vector_drop_unheld(ListVec* vec);

}  // namespace runtime
