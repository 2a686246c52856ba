// Display text, number coercion, truth, equality and negation of values.
#include <cmath>
#include <vector>

#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "runtime/number_text.h"
#include "runtime/value.h"
#include "runtime/value_object.h"

using namespace kernel;

namespace runtime {

namespace {

// Everything but a non-empty list.
void scalar_to_text(std::string& out, const Value& v) {
    if (v.is_number()) {
        number_to_text(out, v.as_number());
    } else if (v.is_none()) {
        out += "()";
    } else if (v.is_false()) {
        out += "false";
    } else if (v.is_true()) {
        out += "true";
    } else if (v.is_string()) {
        out += string_text(v);
    } else if (v.is_list()) {
        out += "[]";  // payload 0
    } else {
        out += "<value>";
    }
}

}  // namespace

// Lists are walked with an explicit stack rather than by recursion, so a list nested
// millions deep displays in full without touching the machine stack.
void value_to_text(std::string& out, const Value& v) {
    if (!cell_of(v)) {
        scalar_to_text(out, v);
        return;
    }
    struct Level {
        const Value* next;
        const Value* end;
        bool first;
    };
    std::vector<Level> stack;
    auto open = [&](const Value& list) {
        std::span<const Value> items = list_items(list);
        out += '[';
        stack.push_back({items.data(), items.data() + items.size(), true});
    };
    open(v);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.end) {
            out += ']';
            stack.pop_back();
            continue;
        }
        if (!level.first) out += ", ";
        level.first = false;
        const Value& item = *level.next++;
        if (cell_of(item)) {
            open(item);  // may move `level`: not used again this round
        } else {
            scalar_to_text(out, item);
        }
    }
}

std::string value_to_text(const Value& v) {
    std::string out;
    value_to_text(out, v);
    return out;
}

void print_value(const Value& v) {
    kernel_ensure_init();
    std::string text;
    value_to_text(text, v);
    console_write(text.data(), text.size());
}

double word_to_f64(uint64_t w) {
    if (word_is_number(w)) return word_to_double(w);
    if (w == kTrueWord) return 1;
    if (word_tag(w) == TAG_STRING) {
        // Reads the text in place: a borrowed view of the word, no reference taken.
        Value view = Value::adopt(w);
        double d = text_to_f64(string_text(view));
        view.release_bits();
        return d;
    }
    return 0;
}

double value_to_f64(const Value& v) { return word_to_f64(v.bits()); }

bool value_truthy(const Value& v) {
    if (v.is_number()) return (v.bits() << 1) != 0;  // ±0 false, NaN true
    if (v.is_none() || v.is_false()) return false;
    if (v.is_string()) return !string_text(v).empty();
    if (v.is_list()) return !list_items(v).empty();
    return true;
}

bool value_equal(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.as_number() - b.as_number()) < 1e-12;
    if (a.is_string() && b.is_string()) return string_text(a) == string_text(b);
    if (a.is_none() || a.is_false() || a.is_true()) return a.bits() == b.bits();
    return false;
}

Value value_neg(const Value& v) {
    return Value::adopt(number_word(double_to_word(value_to_f64(v)) ^ (uint64_t{1} << 63)));
}

}  // namespace runtime
