#include "runtime/builtins.h"

#include <set>

#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "runtime/rt_table.h"

namespace {

constexpr size_t kMaxRegistered = 4;
std::span<const NameEntry<BuiltinBody>> registered[kMaxRegistered];
size_t registered_count = 0;

BuiltinFamilyResult registered_builtin(const char* name, uint64_t len, const Value* args, uint64_t count) {
    for (size_t i = 0; i < registered_count; i++) {
        if (const NameEntry<BuiltinBody>* e = find_name(registered[i], std::string_view(name, len)))
            return {1, e->id(args, count)};
    }
    return {0, Value::none()};
}

// Names already reported as not implemented in this boot; only grows.
std::set<std::string, std::less<>>& reported_builtins() {
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

Value builtin_call(const char* name, uint64_t len, const Value* args, uint64_t count) {
    kernel_ensure_init();
    if (count == 0) args = nullptr;
    BuiltinFamilyResult r = builtin_core(name, len, args, count);
    if (r.handled) return std::move(r.value);
    r = builtin_gfx_family(name, len, args, count);
    if (r.handled) return std::move(r.value);
    r = registered_builtin(name, len, args, count);
    if (r.handled) return std::move(r.value);
    r = builtin_net_names(name, len, args, count);
    if (r.handled) return std::move(r.value);
    builtin_not_implemented(name, len);
    return Value::none();
}

void builtin_register(std::span<const NameEntry<BuiltinBody>> rows) {
    if (registered_count < kMaxRegistered) registered[registered_count++] = rows;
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
