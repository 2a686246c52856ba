#pragma once
// State-store access for the compiled half through the store's public functions.
// Reads and writes by key text allocate nothing once a key exists.
#include <cstdint>
#include <string_view>

#include "rt/value.h"

namespace rt {

// A state key and the default it is read with. Every key type also stands for its
// text where a call takes the key by text (a widget id, a reader with its own default).
struct NumKey {
    std::string_view name;
    double dflt;
    constexpr operator std::string_view() const { return name; }
};
// A key read with the empty text as its default.
struct TextKey {
    std::string_view name;
    constexpr operator std::string_view() const { return name; }
};
// A key holding a list (list_len, list_get, list_push and the rest).
struct ListKey {
    std::string_view name;
    constexpr operator std::string_view() const { return name; }
};

// The key's value coerced to a number, or the default when the key was never written.
double get(std::string_view key, double dflt);
inline double get(NumKey k) { return get(k.name, k.dflt); }
// The stored value itself, or the default.
Value get_value(std::string_view key, const Value& dflt);
// st_has: whether the key was ever written (whatever it holds).
bool has(std::string_view key);
Value get_value(TextKey k);
// Set when the key holds a number above 0.5 (the toolkit's flags).
inline bool flag(NumKey k) { return get(k) > 0.5; }

void put(std::string_view key, double v);
void put(std::string_view key, Value v);
inline void put(NumKey k, double v) { put(k.name, v); }
inline void put(TextKey k, Value v) { put(k.name, std::move(v)); }

// Lists kept under a key, as st_llen, st_lget and st_lpush see them.
double list_len(std::string_view key);
Value list_get(std::string_view key, double index);  // the number 0 when out of range
void list_push(std::string_view key, const Value& v);
// st_lset, st_ldel and st_lclear: the store's own rules at the edges (a negative
// index of st_lset writes item 0; callers that must not write check first).
void list_set(std::string_view key, double index, const Value& v);
void list_del(std::string_view key, double index);
void list_clear(std::string_view key);

// One empty text shared by every "" the toolkit writes or reads as a default.
const Value& empty_text();

// Count of key lookups since start (the benchmark reads it).
uint64_t store_lookups();

}  // namespace rt
