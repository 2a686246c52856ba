// Value operations per second: appending to a list, joining strings, display text of
// numbers and lists, and number coercion of texts. Prints one line per figure.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "runtime/number_text.h"
#include "runtime/value.h"

using namespace board;
using namespace kernel;
using namespace runtime;

int main() {
    desktop::system_register();
    host_console_echo(false);
    kernel_ensure_init();

    // The second argument equals the operations one call of the lambda makes, here 10,000 appends;
    // keep it in step with the loop bound. Each call starts from an empty list, so growth is part
    // of the figure.
    report("list append (newest view, 10k items)", per_second([] {
        Value l = list_new();
        for (int i = 0; i < 10000; i++) l = list_append(l, Value::number(i));
    }, 10000));

    report("list append (older view, copies 8)", per_second([] {
        Value base = list_new();
        for (int i = 0; i < 8; i++) base = list_append(base, Value::number(i));
        // Extends base once before the loop, so base is already an older view when the first
        // measured append runs.
        Value newest = list_append(base, Value::number(8));
        for (int i = 0; i < 1000; i++) Value b = list_append(base, Value::number(i));
    }, 1000));

    Value a = make_string("player_score");
    Value b = make_string(": 12345");
    report("string join (12 + 7 bytes)", per_second([&] {
        for (int i = 0; i < 1000; i++) Value s = string_concat(a, b);
    }, 1000));

    Value n = Value::number(42);
    report("string join with a number", per_second([&] {
        for (int i = 0; i < 1000; i++) Value s = string_concat(a, n);
    }, 1000));

    std::mt19937_64 rng(1);
    std::vector<Value> numbers;
    // The shift leaves 53 random bits, which a double holds exactly; scaling by 2^-40 gives values
    // from 0 to just under 8192, with up to 40 fractional bits. The fixed seed repeats the same
    // numbers every run.
    for (int i = 0; i < 1000; i++) numbers.push_back(Value::number(std::ldexp(static_cast<double>(rng() >> 11), -40)));
    std::string text;
    report("display text of numbers (fractions)", per_second([&] {
        for (const Value& v : numbers) {
            text.clear();
            value_to_text(text, v);
        }
    }, 1000));
    report("display text of integers", per_second([&] {
        for (int i = 0; i < 1000; i++) {
            text.clear();
            value_to_text(text, Value::number(i * 977));
        }
    }, 1000));

    std::vector<Value> texts;
    // Built outside the timed lambda, so the figure below leaves out making the texts.
    for (const Value& v : numbers) texts.push_back(make_string(value_to_text(v)));
    double sink = 0;
    report("number coercion of texts", per_second([&] {
        for (const Value& s : texts) sink += value_to_f64(s);
    }, 1000));

    Value big = list_new();
    for (int i = 0; i < 1000; i++) big = list_append(big, numbers[i % numbers.size()]);
    // One operation is the whole list, hence the count of 1.
    report("display text of a 1000-number list", per_second([&] {
        text.clear();
        value_to_text(text, big);
    }, 1));
    // Using the sum keeps the coercion loop from being optimised away.
    return sink == 12345 ? 1 : 0;
}
