#include "runtime/state_store.h"

#include <cmath>
#include <utility>

#include "base/f64_int.h"
#include "runtime/builtin_args.h"
#include "runtime/run_context.h"
#include "runtime/value_object.h"

using namespace base;

namespace runtime {

namespace {

// st_lset ignores indexes from here on rather than filling millions of items.
constexpr uint64_t kListSetLimit = uint64_t{1} << 22;

uint64_t writes = 0;

// The entry for a key, created with none (flag clear) when absent; nullptr, the run
// out of memory, when its heap budget has no room for a new key. Every change to an
// entry comes through here, so this is where the store's changes are counted and the
// entry's version moves on (to the count, unique among all writes).
StateEntry* state_entry(std::string_view key) {
    StateStore& store = state_store();
    StateEntry* e = store.find(key);
    if (!e) {
        if (!value_budget_room(store.insert_cost(key))) return nullptr;
        e = &store.get_or_insert(key, StateEntry{Value::none(), 0, 0});
    }
    e->version = ++writes;
    return e;
}

// Makes the key's value a list only the store holds: an unshared list stays as it is;
// a shared list is copied once; anything else becomes the empty list. nullptr, the
// entry unchanged, when the run's heap budget refuses the copy.
ListCell* state_list(std::string_view key) {
    StateEntry* e = state_entry(key);
    if (!e) return nullptr;
    if (!(e->value.is_list() && !e->shared && cell_of(e->value))) {
        std::span<const Value> items = list_items(e->value);
        Value copy = list_value_new(items.data(), items.size());
        if (!cell_of(copy)) return nullptr;
        e->value = std::move(copy);
        e->shared = 0;
    }
    ListCell* cell = cell_of(e->value);
    // Items past what the cell shows belong to no view the store gives out.
    ListVec* vec = cell->vector;
    for (uint64_t i = cell->visible; i < vec->length; ++i) vec->items[i].~Value();
    vec->length = cell->visible;
    return cell;
}

// Appends in place: list_append extends the vector the cell covers; the cell then
// shows the new length, so the entry keeps its list value. False when refused.
bool cell_push(ListCell* cell, const Value& list, const Value& v) {
    Value grown = list_append(list, v);
    ListCell* g = cell_of(grown);
    if (!g) return false;
    cell->visible = g->visible;
    return true;
}

void list_set_at(std::string_view key, uint64_t index, const Value& v) {
    ListCell* cell = state_list(key);
    if (!cell) return;
    const Value& list = state_lookup(key)->value;
    if (index < cell->visible) {
        cell->vector->items[index] = v;
        return;
    }
    while (cell->visible < index)
        if (!cell_push(cell, list, Value::number(0))) return;
    cell_push(cell, list, v);
}

void list_delete_at(std::string_view key, double index) {
    ListCell* cell = state_list(key);
    if (!cell || !(index >= 0)) return;
    uint64_t slot = f64_to_int<uint64_t>(index);
    ListVec* vec = cell->vector;
    if (slot >= vec->length) return;
    for (uint64_t i = slot; i + 1 < vec->length; ++i) vec->items[i] = std::move(vec->items[i + 1]);
    vec->items[vec->length - 1].~Value();
    vec->length--;
    cell->visible = vec->length;
}

}  // namespace

StateStore& state_store() { return run_context().store; }

uint64_t state_write_count() { return writes; }
void state_count_write() { writes++; }

GlobalTable& global_table() { return run_context().globals; }

namespace {

// Lists nest no deeper in the store than this; deeper ones print by their length.
constexpr int kPrintDepth = 8;

uint64_t value_print(const Value& v, int depth) {
    if (v.is_string()) return key_text_hash(string_text(v));
    if (!v.is_list()) return key_mix(v.bits());
    std::span<const Value> items = list_items(v);
    uint64_t h = key_mix(0x4c ^ items.size());
    if (depth < kPrintDepth)
        for (const Value& item : items) h = key_mix(h ^ value_print(item, depth + 1));
    return h;
}

}  // namespace

uint64_t state_fingerprint(std::span<const std::string_view> skip) {
    uint64_t h = key_mix(state_store().size());
    for (const auto& [key, entry] : state_store()) {
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        h = key_mix(h ^ key_text_hash(key)) + value_print(entry.value, 0);
    }
    return h;
}

const StateEntry* state_lookup(std::string_view key) {
    return state_store().find(key);
}

uint64_t state_version(std::string_view key) {
    const StateEntry* e = state_lookup(key);
    return e ? e->version : 0;
}

void state_list_push(std::string_view key, const Value& v) {
    ListCell* cell = state_list(key);
    if (cell) cell_push(cell, state_lookup(key)->value, v);
}

void state_list_set(std::string_view key, double index, const Value& v) {
    uint64_t slot = f64_to_int<uint64_t>(index);
    if (slot < kListSetLimit) list_set_at(key, slot, v);
}

void state_list_delete(std::string_view key, double index) {
    const StateEntry* e = state_lookup(key);
    if (e && e->value.is_list()) list_delete_at(key, index);
}

void state_list_clear(std::string_view key) { state_set(key, list_new(), 0); }

void state_set(std::string_view key, Value v, uint8_t shared) {
    StateEntry* e = state_entry(key);
    if (!e) return;
    e->value = std::move(v);
    e->shared = shared;
}

const Value* global_lookup(std::string_view name) {
    return global_table().find(name);
}

void global_set(std::string_view name, Value v) {
    GlobalTable& globals = global_table();
    Value* slot = globals.find(name);
    if (!slot) {
        if (!value_budget_room(globals.insert_cost(name))) return;
        slot = &globals.get_or_insert(name, Value::none());
    }
    *slot = std::move(v);
}

Value builtin_st_get(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    StateEntry* e = state_store().find(key.text());
    if (!e) return count > 1 ? args[1] : Value::number(0);
    e->shared = 1;
    return e->value;
}

Value builtin_st_set(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    state_set(key, arg_value(args, count, 1), 1);
    return Value::none();
}

Value builtin_st_has(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    return Value::number(state_lookup(key) ? 1 : 0);
}

Value builtin_st_add(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    StateEntry* e = state_entry(key);  // one lookup: an absent key is created with none
    if (!e) return Value::none();
    double sum = (e->value.is_number() ? e->value.as_number() : 0) + arg_number(args, count, 1, 0);
    Value result = Value::number(sum);
    e->value = result;
    e->shared = 0;
    return result;
}

Value builtin_st_lpush(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    state_list_push(key, arg_value(args, count, 1));
    return Value::none();
}

Value builtin_st_lget(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    double index = arg_number(args, count, 1, 0);
    const StateEntry* e = state_lookup(key);
    if (!e || !(index >= 0)) return Value::number(0);
    std::span<const Value> items = list_items(e->value);
    uint64_t slot = f64_to_int<uint64_t>(index);
    return slot < items.size() ? items[slot] : Value::number(0);
}

Value builtin_st_lset(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    state_list_set(key, arg_number(args, count, 1, 0), arg_value(args, count, 2));
    return Value::none();
}

Value builtin_st_llen(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    const StateEntry* e = state_lookup(key);
    return Value::number(e ? static_cast<double>(list_items(e->value).size()) : 0);
}

Value builtin_st_ldel(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    state_list_delete(key, arg_number(args, count, 1, 0));
    return Value::none();
}

Value builtin_st_lclear(const Value* args, uint64_t count) {
    TextArg key(args, count, 0);
    state_list_clear(key);
    return Value::none();
}

Value builtin_global_get(const Value* args, uint64_t count) {
    std::string_view name = count > 0 ? string_text(args[0]) : std::string_view();
    const Value* v = global_lookup(name);
    return v ? *v : Value::none();
}

Value builtin_global_set(const Value* args, uint64_t count) {
    if (count == 0) return Value::none();
    global_set(string_text(args[0]), arg_value(args, count, 1));
    return Value::none();
}

}  // namespace runtime
