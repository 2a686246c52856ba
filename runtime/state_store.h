#pragma once
// The state store (key text -> value and shared flag) and the global table of top-level
// variables. Each run context has its own pair, empty at its start; these work on the
// current context's.
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/keyed_table.h"
#include "runtime/value.h"

namespace runtime {

struct StateEntry {
    Value value;
    // Set while a program may hold the value (st_set stored it, st_get handed it out):
    // the next in-place list change copies first. Clear for lists the store made itself.
    uint8_t shared;
    // Unique among every write to any entry of any store: changes on each write, so a
    // cache built from the value can tell that it is stale.
    uint64_t version = 0;
};

using StateStore = KeyedTable<StateEntry>;
using GlobalTable = KeyedTable<Value>;

StateStore& state_store();
GlobalTable& global_table();

// How many changes any store has had: a reader that keeps what it read from the store
// (a per-frame cache) knows it is still true while this and the store stay the same.
uint64_t state_write_count();
// Counts a change that is not an entry's: another store becoming the current one.
void state_count_write();
// A print of the whole store: every entry's key and value (texts by their bytes, lists
// item by item), but for the keys in `skip`. Equal prints mean an unchanged store (but
// for a hash collision), whatever was written in between: a loop can tell that a frame
// left nothing behind that the next one would read.
uint64_t state_fingerprint(std::span<const std::string_view> skip);
// Lookup by key text; never creates an entry and allocates nothing.
const StateEntry* state_lookup(std::string_view key);
// The entry's version, 0 when the key is absent.
uint64_t state_version(std::string_view key);
void state_set(std::string_view key, Value v, uint8_t shared);
// st_lpush: appends to the key's list, making it a list only the store holds first.
void state_list_push(std::string_view key, const Value& v);
// st_lset: the item at index, filling the gap with zeros; NaN and negative index 0, the
// rest truncated; indexes from 2^22 on are ignored rather than filling millions of items.
void state_list_set(std::string_view key, double index, const Value& v);
// st_ldel: removes the item at index, when the key holds a list and the index is in it.
void state_list_delete(std::string_view key, double index);
// st_lclear: the key becomes an empty list only the store holds.
void state_list_clear(std::string_view key);
const Value* global_lookup(std::string_view name);
void global_set(std::string_view name, Value v);

// The st_* and global builtins, with the argument readers of the core builtins.
Value builtin_st_get(const Value* args, uint64_t count);
Value builtin_st_set(const Value* args, uint64_t count);
Value builtin_st_has(const Value* args, uint64_t count);
Value builtin_st_add(const Value* args, uint64_t count);
Value builtin_st_lpush(const Value* args, uint64_t count);
Value builtin_st_lget(const Value* args, uint64_t count);
Value builtin_st_lset(const Value* args, uint64_t count);
Value builtin_st_llen(const Value* args, uint64_t count);
Value builtin_st_ldel(const Value* args, uint64_t count);
Value builtin_st_lclear(const Value* args, uint64_t count);
Value builtin_global_get(const Value* args, uint64_t count);
Value builtin_global_set(const Value* args, uint64_t count);

}  // namespace runtime
