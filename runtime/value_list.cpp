// Lists: cells over shared vectors. Only the newest view of a vector appends in
// place; every other change copies, so no list a program holds ever changes.
#include <cstring>
#include <new>

#include "base/f64_int.h"
#include "kernel/heap.h"
#include "runtime/value.h"
#include "runtime/value_object.h"

using namespace base;
using namespace kernel;

namespace runtime {

namespace {

// The vector with room for one more item (twice the capacity, at least 4); false,
// leaving it as it was, when the memory is refused.
bool vector_reserve_one(ListVec* vec) {
    if (vec->length < vec->capacity) return true;
    uint64_t cap = vec->capacity * 2 < 4 ? 4 : vec->capacity * 2;
    if (cap > UINT64_MAX / sizeof(Value)) {
        value_refused();
        return false;
    }
    auto* items = static_cast<Value*>(value_alloc(cap * sizeof(Value)));
    if (!items) return false;
    // Items are words: moving them moves their references along.
    if (vec->length) memcpy(static_cast<void*>(items), vec->items, vec->length * sizeof(Value));
    heap_free(vec->items);
    vec->items = items;
    vec->capacity = cap;
    return true;
}

// A new vector holding references to `count` items; nullptr when refused.
ListVec* vector_copy(const Value* items, uint64_t count) {
    ListVec* vec = vector_new(count);
    if (!vec) return nullptr;
    for (uint64_t i = 0; i < count; i++) new (&vec->items[i]) Value(items[i]);
    vec->length = count;
    return vec;
}

// Index rule shared by reading and replacing: not negative, not NaN, truncated.
bool index_in_range(double index, uint64_t count, uint64_t& slot) {
    if (!(index >= 0)) return false;
    slot = f64_to_int<uint64_t>(index);
    return slot < count;
}

}  // namespace

Value list_value_new(const Value* items, uint64_t count) {
    ListVec* vec = vector_copy(items, count);
    return vec ? cell_value_new(vec, count) : Value::none();
}

std::span<const Value> list_items(const Value& v) {
    ListCell* cell = cell_of(v);
    if (!cell) return {};
    return {cell->vector->items, cell->visible};
}

Value list_append(const Value& list, const Value& v) {
    ListCell* cell = cell_of(list);
    if (!cell) return list_value_new(&v, 1);
    ListVec* vec = cell->vector;
    if (cell->visible != vec->length) {
        vec = vector_copy(vec->items, cell->visible);
        if (!vec) return Value::none();
        if (!vector_reserve_one(vec)) {
            vector_drop_unheld(vec);
            return Value::none();
        }
    } else if (!vector_reserve_one(vec)) {
        return Value::none();
    }
    new (&vec->items[vec->length]) Value(v);
    vec->length++;
    return cell_value_new(vec, vec->length);
}

bool list_push_in_place(uint64_t list, uint64_t item) {
    if (word_tag(list) != TAG_LIST || word_payload(list) == 0 || item == list || object_refs(list) != 1)
        return false;
    auto* cell = reinterpret_cast<ListCell*>(static_cast<uintptr_t>(word_payload(list)));
    ListVec* vec = cell->vector;
    if (cell->visible != vec->length || !vector_reserve_one(vec)) return false;
    new (&vec->items[vec->length]) Value(Value::borrow(item));
    vec->length++;
    cell->visible++;
    return true;
}

Value list_index_get(const Value& list, double index) {
    ListCell* cell = cell_of(list);
    uint64_t slot;
    if (cell && index_in_range(index, cell->visible, slot)) return cell->vector->items[slot];
    return make_string("", 0);
}

Value list_index_set(const Value& list, const Value& v, double index) {
    ListCell* cell = cell_of(list);
    if (!cell) return list_new();
    ListVec* vec = vector_copy(cell->vector->items, cell->visible);
    if (!vec) return Value::none();
    uint64_t slot;
    if (index_in_range(index, vec->length, slot)) vec->items[slot] = v;
    return cell_value_new(vec, vec->length);
}

Value index_store(const Value& list, const Value& index, const Value& v) {
    return list_index_set(list, v, value_to_f64(index));
}

}  // namespace runtime
