#include "runtime/values_report.h"

#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "runtime/number_text.h"
#include "runtime/rt_table.h"
#include "runtime/value.h"

using namespace kernel;

namespace runtime {

namespace {

// xorshift64*: the same sequence on both targets.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
};

void hex(std::string& out, uint64_t w) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 60; i >= 0; i -= 4) out += digits[(w >> i) & 15];
}

void line_text(std::string& out, const char* label, const Value& v) {
    out += label;
    out += ' ';
    value_to_text(out, v);
    out += '\n';
}

void line_coerce(std::string& out, std::string_view text) {
    out += "coerce \"";
    out += text;
    out += "\" ";
    hex(out, double_to_word(value_to_f64(make_string(text))));
    out += '\n';
}

const double kNumbers[] = {
    3, -3, -0.0, 0.5, 1e14, 1e15, 123456789.25, 1e-7, 1e21, 0.1, 0.2, 0.30000000000000004,
    1.0 / 3, 2.0 / 3, 1e-300, 5e-324, 2.2250738585072014e-308, 999999999999999.9, 1e300,
    5e303, 4503599627370497.5, 9007199254740993.0, 0.000001, 123.456, -98765.4321, 1e23,
    6.02214076e23, 1.7976931348623157e308, -1.7976931348623157e308,
};

const char* const kTexts[] = {
    " 42 ", "+4.5e1", "  -.5", "1e400", "-1e400", "1e-400", "Inf", "-INFINITY", "nan", "-nan",
    "", "4 2", "0x10", "1_000", "abc", ".", "5.", "1e", "1e+", "--1", "\u00a07\u3000",
    "0.1", "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062328e-324",
    "2.4703282292062327e-324", "9007199254740993", "179769313486231580793728971405301e276",
    "0.000000000000000000000000000000000000000000001e45", "123456789012345678901234567890",
};

}  // namespace

std::string values_report() {
    std::string out;
    for (double d : kNumbers) line_text(out, "text", Value::number(d));
    line_text(out, "text", Value());
    line_text(out, "text", Value::boolean(true));
    line_text(out, "text", make_string("ab\xff", 3));
    Value nested = list_new();
    nested = list_append(nested, make_string("a"));
    nested = list_append(nested, Value::number(1));
    nested = list_append(nested, Value());
    nested = list_append(nested, list_append(list_new(), Value::boolean(true)));
    line_text(out, "text", nested);
    for (const char* t : kTexts) line_coerce(out, t);

    struct Op {
        const char* name;
        uint64_t (*f)(uint64_t, uint64_t);
    };
    const Op ops[] = {{"sub", rt_sub}, {"mul", rt_mul}, {"div", rt_div}, {"mod", rt_mod}, {"add", rt_add}};
    const double operands[] = {5, -5, 3, -3, 0, -0.0, 5.5, 1e308, 0.1};
    for (const Op& op : ops) {
        for (double a : operands) {
            for (double b : operands) {
                out += op.name;
                out += ' ';
                hex(out, op.f(Value::number(a).bits(), Value::number(b).bits()));
                out += '\n';
            }
        }
    }
    for (double x : {2.5, -2.5, 0.49999999999999994, -0.4, 1.5, 4503599627370495.5, 1e300}) {
        out += "round ";
        hex(out, double_to_word(rt_round(x)));
        out += '\n';
    }

    // Random bit patterns (display and read back), then random decimal texts.
    Rng rng;
    for (int i = 0; i < 3000; i++) {
        uint64_t w = rng.next();
        if (i % 3 == 0) w = (w & 0x800fffffffffffffull) | ((0x3b0 + rng.next() % 0xa0) << 52);  // 1e-23..1e25
        Value v = Value::adopt(word_is_number(w) ? w : kNoneWord);
        out += "rand ";
        value_to_text(out, v);
        out += ' ';
        hex(out, double_to_word(value_to_f64(make_string(value_to_text(v)))));
        out += '\n';
    }
    for (int i = 0; i < 1000; i++) {
        std::string text;
        int digits = 1 + static_cast<int>(rng.next() % 25);
        int point = static_cast<int>(rng.next() % (digits + 1));
        for (int k = 0; k < digits; k++) {
            if (k == point && k) text += '.';
            text += static_cast<char>('0' + rng.next() % 10);
        }
        text += 'e';
        text += std::to_string(static_cast<int>(rng.next() % 700) - 350);
        line_coerce(out, text);
    }
    return out;
}

namespace {
void print_values_report() {
    std::string r = values_report();
    console_write(r.data(), r.size());
}

}  // namespace

void register_values_selftests() {
    selftest_register("values", print_values_report);
}

}  // namespace runtime
