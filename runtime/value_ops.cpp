// Display text, number coercion, truth, equality and negation of values.
#include <algorithm>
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

// Room for `more` bytes in out. The string grows by doubling, and in a program run each
// growth asks the run's heap budget first: a list that shares itself displays as text
// exponentially longer than the list, which must end the run, not the heap.
bool text_room(std::string& out, size_t more) {
    size_t need = out.size() + more;
    if (need <= out.capacity()) return true;
    size_t want = std::max(need, 2 * out.capacity());
    if (!value_budget_room(want + 1)) return false;
    out.reserve(want);
    return true;
}

bool put(std::string& out, std::string_view text) {
    if (!text_room(out, text.size())) return false;
    out += text;
    return true;
}

// Everything but a non-empty list.
bool scalar_to_text(std::string& out, const Value& v) {
    if (v.is_number()) {
        // Formatted apart first: a short number stays in the string's own buffer, so a
        // store key or a lookup allocates nothing, and a long one is at most a few
        // hundred bytes before the budget is asked.
        std::string number;
        number_to_text(number, v.as_number());
        return put(out, number);
    }
    if (v.is_none()) return put(out, "()");
    if (v.is_false()) return put(out, "false");
    if (v.is_true()) return put(out, "true");
    if (v.is_string()) return put(out, string_text(v));
    if (v.is_list()) return put(out, "[]");  // payload 0
    return put(out, "<value>");
}

// Lists are walked with an explicit stack rather than by recursion, so a list nested
// millions deep displays in full without touching the machine stack.
bool list_to_text(std::string& out, const Value& v) {
    struct Level {
        const Value* next;
        const Value* end;
        bool first;
    };
    std::vector<Level> stack;
    auto open = [&](const Value& list) {
        std::span<const Value> items = list_items(list);
        stack.push_back({items.data(), items.data() + items.size(), true});
        return put(out, "[");
    };
    if (!open(v)) return false;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.end) {
            if (!put(out, "]")) return false;
            stack.pop_back();
            continue;
        }
        if (!level.first && !put(out, ", ")) return false;
        level.first = false;
        const Value& item = *level.next++;
        // open may move `level`: not used again this round
        if (!(cell_of(item) ? open(item) : scalar_to_text(out, item))) return false;
    }
    return true;
}

}  // namespace

bool value_to_text(std::string& out, const Value& v) {
    size_t start = out.size();
    if (cell_of(v) ? list_to_text(out, v) : scalar_to_text(out, v)) return true;
    out.resize(start);
    return false;
}

std::string value_to_text(const Value& v) {
    std::string out;
    value_to_text(out, v);
    return out;
}

void print_value(const Value& v) {
    kernel_ensure_init();
    std::string text;
    if (value_to_text(text, v)) console_write(text.data(), text.size());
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
