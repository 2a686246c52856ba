/*
 * Runs a fixed list of builtin calls by name and prints each result in a form that shows its kind.
 * The script builds the calls, run_script passes them in order to builtin_call inside a run
 * context of its own, and builtin_result_text turns each answer into text. The order counts,
 * because later calls read the random state, store and globals that earlier ones changed.
 */
#include "runtime/builtins_selftest.h"

#include <cstring>
#include <utility>
#include <vector>

#include "kernel/console.h"
#include "kernel/selftest.h"
#include "runtime/builtins.h"
#include "runtime/run_context.h"

using namespace kernel;

namespace runtime {

namespace {

Value s(const char* text) { return make_string(text); }
Value n(double d) { return Value::number(d); }

// Holds no expected result: run_script prints what came back and compares nothing.
struct Step {
    const char* name;
    std::vector<Value> args;
};

// Calls whose results do not depend on the last bits of a maths library.
std::vector<Step> script() {
    // The unknown name stands here twice, so the transcript also shows what a repeated miss does.
    return {
        {"sqrt", {n(2)}},
        {"sqrt", {n(-1)}},
        {"pow", {n(2), n(-3)}},
        {"round", {n(-2.5)}},
        {"num_str", {n(0.1 + 0.2)}},
        {"to_number", {s("\xE3\x80\x80-1e-7 ")}},
        {"str_upper",
         {s("stra\xC3\x9F"
            "e \xC5\x89 \xEF\xAC\x81")}},
        {"str_lower", {s("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 \xCE\xA3\xCE\x91 \xC4\xB0")}},
        {"str_trim", {s("\xC2\xA0 x \xE2\x80\xA8")}},
        {"str_find", {s("h\xC3\xA9llo"), s("lo")}},
        {"str_slice", {s("h\xC3\xA9llo"), n(1), n(3)}},
        {"str_split", {s("a,,b"), s(",")}},
        {"str_replace", {s("aaa"), s("aa"), s("b")}},
        {"rand", {}},
        {"rand", {}},
        {"rand", {}},
        {"st_lpush", {s("l"), n(1)}},
        {"st_lset", {s("l"), n(3), n(9)}},
        {"st_get", {s("l")}},
        {"st_ldel", {s("l"), n(0)}},
        {"st_get", {s("l")}},
        {"st_add", {s("n"), n(2)}},
        {"__vesk_global_set", {s("x"), n(3)}},
        {"__vesk_global", {s("x")}},
        {"selftest_no_such_builtin", {}},
        {"selftest_no_such_builtin", {}},
    };
}

void run_script() {
    // A fresh context and generator; the boot's draws go on as if the script had not run.
    RunContext fresh;
    RunContextScope scope(fresh);
    uint64_t boot_rand = std::exchange(fresh.rand_state, kRandSeed);
    for (const Step& step : script()) {
        Value r = builtin_call(step.name, strlen(step.name), step.args.data(), step.args.size());
        std::string line = step.name;
        line += " = " + builtin_result_text(r) + "\n";
        console_write(line.data(), line.size());
    }
    // Done while scope still stands, since it is destroyed only when the function ends.
    fresh.rand_state = boot_rand;
}

}  // namespace

// Calls itself for the items of a list, so nested lists keep their brackets: 1 and "a" in a list
// give [1, 'a']. Quotes inside a string are not escaped.
std::string builtin_result_text(const Value& v) {
    if (v.is_string()) {
        std::string out(1, '\'');
        out.append(string_text(v)).push_back('\'');
        return out;
    }
    if (v.is_list()) {
        std::string out = "[";
        for (const Value& item : list_items(v)) {
            // A length of 1 is the opening bracket alone, so the first item gets no comma.
            if (out.size() > 1) out += ", ";
            out += builtin_result_text(item);
        }
        return out + "]";
    }
    if (v.is_stray()) return "<stray>";
    return value_to_text(v);
}

void builtins_selftest() { run_script(); }

void register_builtins_selftests() {
    selftest_register("builtins", run_script);
}

}  // namespace runtime
