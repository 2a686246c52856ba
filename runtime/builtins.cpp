#include "runtime/builtins.h"

#include <set>

#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "runtime/rt_table.h"

using namespace kernel;

namespace runtime {

namespace {

constexpr size_t kMaxRegistered = 4;
std::span<const NameEntry<BuiltinBody>> registered[kMaxRegistered];
size_t registered_count = 0;
UnknownNameHook unknown_hooks[kMaxRegistered];
size_t unknown_hook_count = 0;

BuiltinBody registered_builtin(std::string_view name) {
    for (size_t i = 0; i < registered_count; i++) {
        if (const NameEntry<BuiltinBody>* e = find_name(registered[i], name)) return e->id;
    }
    return nullptr;
}

// Names already reported as not implemented in this boot; only grows.
std::set<std::string, std::less<>>& reported_builtins() {
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

bool builtin_resolve(const char* name, uint64_t len, BuiltinTarget& out) {
    out = BuiltinTarget{};
    struct Family {
        int (*find)(const char*, uint64_t);
        Value (*run)(int, const Value*, uint64_t);
    };
    auto pick = [&](Family f) {
        int id = f.find(name, len);
        if (id >= 0) out.run = f.run, out.id = id;
        return id >= 0;
    };
    if (pick({builtin_core_find, builtin_core_run}) || pick({builtin_gfx_find, builtin_gfx_run})) return true;
    out.body = registered_builtin(std::string_view(name, len));
    return out.body || pick({builtin_net_find, builtin_net_run});
}

Value builtin_call(const char* name, uint64_t len, const Value* args, uint64_t count) {
    BuiltinTarget target;
    if (builtin_resolve(name, len, target)) return builtin_run(target, args, count);
    kernel_ensure_init();
    for (size_t i = 0; i < unknown_hook_count; i++) unknown_hooks[i](std::string_view(name, len));
    builtin_not_implemented(name, len);
    return Value::none();
}

void builtin_register(std::span<const NameEntry<BuiltinBody>> rows) {
    if (registered_count < kMaxRegistered) registered[registered_count++] = rows;
}

void builtin_register_unknown_hook(UnknownNameHook hook) {
    if (unknown_hook_count < kMaxRegistered) unknown_hooks[unknown_hook_count++] = hook;
}

uint64_t rt_builtin(const char* name, uint64_t name_len, const uint64_t* args, uint64_t argc) {
    // A Value is exactly its word, so the caller's words are borrowed as Values in place.
    return builtin_call(name, name_len, reinterpret_cast<const Value*>(args), argc).release_bits();
}

void builtin_reports_forget() { reported_builtins().clear(); }

void builtin_not_implemented(const char* name, uint64_t len) {
    std::string_view n(name, len);
    auto& reported = reported_builtins();
    if (reported.find(n) != reported.end()) return;
    reported.emplace(n);
    static const char kPrefix[] = "[veskrt] builtin not implemented: ";
    std::string line(kPrefix);
    line.append(n).push_back('\n');
    console_write(line.data(), line.size());
}

}  // namespace runtime
