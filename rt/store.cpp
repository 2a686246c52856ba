/*
 * Reads and writes the runtime's state store by key text, adding defaults and a running count of
 * accesses. Readers go through find, which counts the lookup and gives null for a missing key;
 * each reader then supplies its own fallback. Writers and list changes bump the same counter
 * themselves before handing the key to the store.
 */
#include "rt/store.h"

#include "base/f64_int.h"
#include "runtime/state_store.h"

using namespace base;
using namespace runtime;

namespace rt {

namespace {

uint64_t lookups = 0;

const StateEntry* find(std::string_view key) {
    lookups++;
    return state_lookup(key);
}

}  // namespace

double get(std::string_view key, double dflt) {
    const StateEntry* e = find(key);
    return e ? value_to_f64(e->value) : dflt;
}

Value get_value(std::string_view key, const Value& dflt) {
    const StateEntry* e = find(key);
    return e ? e->value : dflt;
}

bool has(std::string_view key) { return find(key) != nullptr; }

Value get_value(TextKey k) { return get_value(k.name, empty_text()); }

void put(std::string_view key, double v) {
    lookups++;
    state_set(key, Value::number(v), 1);
}

void put(std::string_view key, Value v) {
    lookups++;
    state_set(key, std::move(v), 1);
}

double list_len(std::string_view key) {
    const StateEntry* e = find(key);
    return e ? static_cast<double>(list_items(e->value).size()) : 0;
}

Value list_get(std::string_view key, double index) {
    const StateEntry* e = find(key);
    // Written as a negated test so that NaN is turned away along with negative numbers, before the
    // conversion to an unsigned slot.
    if (!e || !(index >= 0)) return Value::number(0);
    std::span<const Value> items = list_items(e->value);
    uint64_t slot = f64_to_int<uint64_t>(index);
    return slot < items.size() ? items[slot] : Value::number(0);
}

void list_push(std::string_view key, const Value& v) {
    lookups++;
    state_list_push(key, v);
}

void list_set(std::string_view key, double index, const Value& v) {
    lookups++;
    state_list_set(key, index, v);
}

void list_del(std::string_view key, double index) {
    lookups++;
    state_list_delete(key, index);
}

void list_clear(std::string_view key) {
    lookups++;
    state_list_clear(key);
}

const Value& empty_text() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const Value empty = make_string("");
    return empty;
}

uint64_t store_lookups() { return lookups; }

}  // namespace rt
