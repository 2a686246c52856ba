#pragma once
// A C++ library allocator over the kernel heap, for tables a program grows: what they
// hold then counts in heap_bytes_in_use on the host as on the image, so a run's heap
// budget sees it. Exhaustion stops the system as operator new does on the image; a
// budgeted caller asks for room first.
#include <cstddef>

#include "kernel/console.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"

namespace kernel {

template <class T>
struct HeapAllocator {
    using value_type = T;
    HeapAllocator() = default;
    template <class U>
    HeapAllocator(const HeapAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        kernel_ensure_init();
        void* p = n <= UINT64_MAX / sizeof(T) ? heap_alloc(n * sizeof(T)) : nullptr;
        if (!p) kernel_panic("out of memory (heap allocator exhausted)");
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { heap_free(p); }

    template <class U>
    bool operator==(const HeapAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kernel
