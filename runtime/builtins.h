#pragma once
// The builtin call by name: core builtins here, then the window/drawing family, the
// builtins registered from above the runtime, the network names, and a once-per-name
// report for the rest.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/kernel_init.h"
#include "runtime/name_table.h"
#include "runtime/value.h"

namespace runtime {

struct BuiltinFamilyResult {
    bool handled;  // the family answered the name
    Value value;
};

// The call by name for C++ callers; rt_builtin (runtime table slot 9) is the same call
// on raw words.
Value builtin_call(const char* name, uint64_t len, const Value* args, uint64_t count);
// Prints "[veskrt] builtin not implemented: NAME" the first time NAME is seen in a boot.
void builtin_not_implemented(const char* name, uint64_t len);
// Tests: forget which names were reported, so the next run reports them again.
void builtin_reports_forget();

using BuiltinBody = Value (*)(const Value* args, uint64_t count);

// Bodies behind core names, for C++ callers: the answers of the call by name.
double next_rand();  // rand
Value str_replace(std::string_view text, std::string_view pattern, std::string_view with);
Value get_args();  // the run's arguments; ["veskstation"] when it has none
Value print_line(const Value* args, uint64_t count);  // print: the texts and a line break

// A name found once and called many times (the interpreter resolves names per run):
// its family's body with the name's id there, or a registered body.
struct BuiltinTarget {
    Value (*run)(int id, const Value* args, uint64_t count) = nullptr;
    int id = 0;
    BuiltinBody body = nullptr;
};
// Looks the name up in the families' dispatch order: core, window and drawing,
// registered tables, network. False for a name none of them knows.
bool builtin_resolve(const char* name, uint64_t len, BuiltinTarget& out);
// What builtin_call does for the resolved name. In line: the interpreter calls resolved
// names through here in its instruction loop.
inline Value builtin_run(const BuiltinTarget& target, const Value* args, uint64_t count) {
    kernel::kernel_ensure_init();
    if (count == 0) args = nullptr;
    return target.body ? target.body(args, count) : target.run(target.id, args, count);
}

// The families: a name's id (-1 when the family does not know it) and the call by id.
// The 46 core names.
int builtin_core_find(const char* name, uint64_t len);
Value builtin_core_run(int id, const Value* args, uint64_t count);
// The body a core name runs, for the names that have one of their own (the state-store
// and global names); nullptr for the rest.
BuiltinBody builtin_core_body(int id);
// The window, drawing, input, file and system names with their aliases.
int builtin_gfx_find(const char* name, uint64_t len);
Value builtin_gfx_run(int id, const Value* args, uint64_t count);
BuiltinFamilyResult builtin_gfx_family(const char* name, uint64_t len, const Value* args,
                                       uint64_t count);
// The 11 network aliases and the 20 network names.
int builtin_net_find(const char* name, uint64_t len);
Value builtin_net_run(int id, const Value* args, uint64_t count);

// Builtins whose bodies live above the runtime (the desktop's os_ and dialog calls, the
// audio workstation): their layer registers a table, sorted with sorted_names, at
// start-up. Tables are asked in the order they were registered.
void builtin_register(std::span<const NameEntry<BuiltinBody>> rows);
// A layer above that must see calls of names no family takes (the audio workstation
// starts on any "daw_" call) registers a hook; it runs before the report.
using UnknownNameHook = void (*)(std::string_view name);
void builtin_register_unknown_hook(UnknownNameHook hook);

}  // namespace runtime
