// Allocation and reclamation of value objects. An object goes back to the heap when
// its last reference is dropped. Freeing a vector drops its items, which can free
// further vectors: those wait on a list instead of recursing, so releasing a list
// nested a million deep takes no stack.
#include "runtime/value_object.h"

#include "kernel/console.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "runtime/run_context.h"

using namespace kernel;

namespace runtime {

namespace {

struct Header {
    uint32_t refs;
    uint32_t flags;
};

Header* header_of(void* obj) { return reinterpret_cast<Header*>(obj) - 1; }

// Vectors whose count reached 0, linked through their (dead) headers.
ListVec* pending = nullptr;
bool draining = false;

ListVec*& pending_next(ListVec* vec) { return *reinterpret_cast<ListVec**>(header_of(vec)); }

void vector_free(ListVec* vec) {
    for (uint64_t i = 0; i < vec->length; i++) word_release(vec->items[i].release_bits());
    heap_free(vec->items);
    heap_free(header_of(vec));
}

void vector_release(ListVec* vec) {
    if (--header_of(vec)->refs != 0) return;
    pending_next(vec) = pending;
    pending = vec;
    if (draining) return;
    draining = true;
    while (pending) {
        ListVec* v = pending;
        pending = pending_next(v);
        vector_free(v);
    }
    draining = false;
}

}  // namespace

void* value_alloc(uint64_t bytes) {
    kernel_ensure_init();
    RunContext& run = run_context();
    if (run.heap_limit == 0) {
        void* p = heap_alloc(bytes);
        if (!p) value_out_of_memory();
        return p;
    }
    uint64_t in_use = heap_bytes_in_use();
    void* p = nullptr;
    if (!run.out_of_memory && in_use <= run.heap_limit && bytes <= run.heap_limit - in_use)
        p = heap_alloc(bytes);
    if (!p) run.out_of_memory = true;
    return p;
}

void value_refused() {
    RunContext& run = run_context();
    if (run.heap_limit == 0) value_out_of_memory();
    run.out_of_memory = true;
}

bool value_budget_room(uint64_t bytes) {
    RunContext& run = run_context();
    if (run.heap_limit == 0) return true;
    // Scratch memory comes in one block: within the budget is not enough, the heap must
    // have a whole block that large (none is past the largest frame run, and free
    // memory can be in pieces), or the library's allocation would stop the system.
    uint64_t in_use = heap_bytes_in_use();
    if (!run.out_of_memory && in_use <= run.heap_limit && bytes <= run.heap_limit - in_use && heap_has_room(bytes))
        return true;
    run.out_of_memory = true;
    return false;
}

void value_out_of_memory() { kernel_panic("out of memory (heap allocator exhausted)"); }

void* object_new(uint64_t bytes, uint32_t flags) {
    auto* h = static_cast<Header*>(value_alloc(sizeof(Header) + bytes));
    if (!h) return nullptr;
    h->refs = 1;
    h->flags = flags;
    return h + 1;
}

void object_released(uint64_t w) {
    void* obj = reinterpret_cast<void*>(static_cast<uintptr_t>(word_payload(w)));
    if (word_tag(w) == TAG_LIST) {
        ListVec* vec = static_cast<ListCell*>(obj)->vector;
        heap_free(header_of(obj));
        vector_release(vec);
        return;
    }
    heap_free(header_of(obj));
}

ListVec* vector_new(uint64_t capacity) {
    if (capacity > UINT64_MAX / sizeof(Value)) {
        value_refused();
        return nullptr;
    }
    auto* vec = static_cast<ListVec*>(object_new(sizeof(ListVec), 0));
    if (!vec) return nullptr;
    vec->capacity = capacity;
    vec->items = capacity ? static_cast<Value*>(value_alloc(capacity * sizeof(Value))) : nullptr;
    if (capacity && !vec->items) {
        heap_free(header_of(vec));
        return nullptr;
    }
    vec->length = 0;
    header_of(vec)->refs = 0;  // owned by the cells that point to it
    return vec;
}

void vector_drop_unheld(ListVec* vec) {
    vector_retain(vec);
    vector_release(vec);
}

ListCell* cell_of(const Value& list) {
    if (!list.is_list() || list.payload() == 0) return nullptr;
    return reinterpret_cast<ListCell*>(static_cast<uintptr_t>(list.payload()));
}

Value cell_value_new(ListVec* vec, uint64_t visible) {
    if (visible > vec->length) kernel_panic("list cell longer than its vector");
    auto* cell = static_cast<ListCell*>(object_new(sizeof(ListCell), 0));
    if (!cell) {
        if (header_of(vec)->refs == 0) vector_drop_unheld(vec);
        return Value::none();
    }
    cell->vector = vec;
    cell->visible = visible;
    vector_retain(vec);
    return Value::adopt(value_word(TAG_LIST, reinterpret_cast<uintptr_t>(cell)));
}

}  // namespace runtime
