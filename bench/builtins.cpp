// Builtin calls per second by name, state-store get/set with the short prefixed keys
// compiled modules use, and in-place list operations. Prints one line per figure.
#include "desktop/system_register.h"
#include "runtime/builtins.h"

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "host/host_board.h"
#include "runtime/state_store.h"

using namespace board;
using namespace runtime;

namespace {

Value call(const char* name, const std::vector<Value>& args) {
    return builtin_call(name, strlen(name), args.data(), args.size());
}

}  // namespace

int main() {
    desktop::system_register();
    host_console_echo(false);
    // A store the size of the editor's: a few thousand short keys with module prefixes.
    const char* prefixes[] = {"n_", "gd_", "ui_", "sc_", "cam_", "ed_", "pl_", "fx_"};
    for (int i = 0; i < 4000; ++i) {
        std::string key = std::string(prefixes[i % 8]) + "k" + std::to_string(i);
        call("st_set", {make_string(key), Value::number(i)});
    }
    Value n_px = make_string("n_px"), gd_hp = make_string("gd_hp"), one = Value::number(1);
    Value minus = Value::number(-2.5), text = make_string("Hello, world"), zero = Value::number(0);
    call("st_set", {gd_hp, Value::number(100)});
    Value rows = make_string("sc_rows");
    for (int i = 0; i < 256; ++i) {
        call("st_lpush", {n_px, Value::number(i)});
        call("st_lpush", {rows, Value::number(i)});
    }

    struct Named {
        const char* label;
        const char* name;
        std::vector<Value> args;
    };
    const Named calls[] = {
        {"abs", "abs", {minus}},
        {"max", "max", {minus, one}},
        {"str_len", "str_len", {text}},
        {"str_upper", "str_upper", {text}},
        {"st_get gd_hp", "st_get", {gd_hp}},
        {"st_set gd_hp", "st_set", {gd_hp, one}},
        {"st_has gd_hp", "st_has", {gd_hp}},
        {"st_add gd_hp", "st_add", {gd_hp, one}},
        {"st_lget n_px", "st_lget", {n_px, Value::number(128)}},
        {"st_lset n_px", "st_lset", {n_px, Value::number(128), one}},
        {"st_llen n_px", "st_llen", {n_px}},
        {"net_status (after the families)", "net_status", {}},
    };
    for (const Named& c : calls) {
        report(c.label, per_second(
                            [&] {
                                for (int i = 0; i < 64; ++i) call(c.name, c.args);
                            },
                            64));
    }
    // Push 256 then clear: the store's list grows in place.
    report("st_lpush (256 then st_lclear)", per_second(
                                                [&] {
                                                    for (int i = 0; i < 256; ++i)
                                                        call("st_lpush", {n_px, one});
                                                    call("st_lclear", {n_px});
                                                },
                                                257));
    // A list handed out by st_get is copied once, by the next change.
    report("st_get + st_lset (copy of 256)", per_second(
                                                 [&] {
                                                     call("st_get", {rows});
                                                     call("st_lset", {rows, zero, one});
                                                 },
                                                 2));
    return 0;
}
