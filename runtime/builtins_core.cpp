// The 46 core builtins: maths, random numbers, time, text, lists, printing, program
// arguments, and the state-store and global-table names (bodies in state_store.cpp).
#include <algorithm>
#include <cmath>

#include "kernel/console.h"
#include "runtime/builtin_args.h"
#include "runtime/builtins.h"
#include "runtime/name_table.h"
#include "runtime/number_text.h"
#include "runtime/rt_table.h"
#include "runtime/run_context.h"
#include "runtime/state_store.h"
#include "runtime/unicode.h"
#include "runtime/value_object.h"

using namespace base;
using namespace kernel;

namespace runtime {

// One xorshift step on the run's state, with shifts 13, 7 and 17. The new state is stored before
// the result is made, so each call moves the sequence on, and the same starting state gives the
// same numbers again. The state must not be zero: each shift and xor of zero is zero again, and
// the result would stay 0.
double next_rand() {
    uint64_t& state = run_context().rand_state;
    uint64_t x = state;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    state = x;
    // Dropping the low 11 bits leaves 53, which a double holds exactly. The largest result is
    // (2^53 - 1) / 2^53, so the range includes 0 but not 1.
    return static_cast<double>(x >> 11) / 9007199254740992.0;  // 2^53
}

// The result's length is known before it is built, so it is made in place as one
// string: a loop that doubles a string meets the run's heap budget here, never the
// heap's own end. Replacing valid UTF-8 with valid UTF-8 in valid UTF-8 keeps it valid.
Value str_replace(std::string_view text, std::string_view pattern, std::string_view with) {
    // An empty pattern is found at each place without moving the search on, so the loops below
    // would not end.
    if (pattern.empty()) return make_string(text);
    uint64_t matches = 0;
    // The search goes on after the whole match, so matches do not overlap: "aa" is found once in
    // "aaa".
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + pattern.size()))
        matches++;
    // Matches do not overlap, so this cannot fall below zero. For "aaa", "aa" and "b" it is 3 - 1
    // * 2 = 1 byte, and the replacement then brings it to 2, for "ba".
    uint64_t size = text.size() - matches * pattern.size();
    // Dividing the room left under UINT32_MAX avoids forming a product that could overflow. The
    // test for an empty replacement comes first and keeps the division from being by zero.
    if (with.size() != 0 && matches > (UINT32_MAX - size) / with.size()) {
        value_refused();
        return Value::none();
    }
    size += matches * with.size();
    bool valid = utf8_valid(text) && utf8_valid(pattern) && utf8_valid(with);
    Value out;
    char* to = string_alloc(size, valid, out);
    // Without a buffer the result is whatever string_alloc left in out.
    if (!to) return out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(pattern, from);
        if (at == std::string_view::npos) break;
        // The inner copy writes the text before the match and returns where it stopped; the outer
        // copy puts the replacement there. This loop must find the same matches as the count
        // above, because the buffer has no spare byte.
        to = std::copy(with.begin(), with.end(), std::copy(text.begin() + from, text.begin() + at, to));
        from = at + pattern.size();
    }
    std::copy(text.begin() + from, text.end(), to);
    if (valid) return out;
    // An invalid piece can join into valid text or stay invalid: the bytes decide.
    return make_string(string_bytes(out));
}

// The whole line is made before any of it is written: a line the run's budget refuses
// prints nothing.
Value print_line(const Value* args, uint64_t count) {
    std::string line;
    for (uint64_t i = 0; i < count; ++i)
        if (!value_to_text(line, args[i])) return Value::none();
    line.push_back('\n');
    console_write(line.data(), line.size());
    return Value::none();
}

// A run with no arguments gets a list of one text, so a program that reads the first item finds
// something there.
Value get_args() {
    Value out = list_new();
    const std::vector<std::string>& args = run_context().args;
    if (args.empty()) return list_append(out, make_string("veskstation"));
    // The list to go on with is the one list_append returns, so out is replaced on each turn.
    for (const std::string& a : args) out = list_append(out, make_string(a));
    return out;
}

namespace {

// clang-format off
enum class Core : uint8_t {
    // The position of an enumerator is the id that builtin_core_find gives out and that run_core
    // and builtin_core_body turn back. There are 44 for 46 names, since len and str_len share one,
    // as do print and println.
    Abs, Sqrt, Sin, Cos, Exp, Pow, Log10, Floor, Ceil, Round, Min, Max, Rand, TimeNow,
    Len, NumStr, ToNumber, StrTrim, StrLower, StrUpper, StrFind, StrSlice, StrSplit,
    StrReplace, StrStartsWith, StrEndsWith, ListNew, ListPush, ListGet, ListSet, Print,
    GetArgs, StGet, StSet, StHas, StAdd, StLpush, StLget, StLset, StLlen, StLdel, StLclear,
    Global, GlobalSet
};

// The array size has to be raised with each name added: too many entries do not compile, and too
// few leave blank ones in the table. The order written here is free, as each entry carries its own
// id.
constexpr auto kCoreNames = sorted_names<Core>(std::array<NameEntry<Core>, 46>{{
    {"abs", Core::Abs}, {"sqrt", Core::Sqrt}, {"sin", Core::Sin}, {"cos", Core::Cos},
    {"exp", Core::Exp}, {"pow", Core::Pow}, {"log10", Core::Log10}, {"floor", Core::Floor},
    {"ceil", Core::Ceil}, {"round", Core::Round}, {"min", Core::Min}, {"max", Core::Max},
    {"rand", Core::Rand}, {"time_now", Core::TimeNow}, {"len", Core::Len},
    {"str_len", Core::Len}, {"num_str", Core::NumStr}, {"to_number", Core::ToNumber},
    {"str_trim", Core::StrTrim}, {"str_lower", Core::StrLower}, {"str_upper", Core::StrUpper},
    {"str_find", Core::StrFind}, {"str_slice", Core::StrSlice}, {"str_split", Core::StrSplit},
    {"str_replace", Core::StrReplace}, {"str_starts_with", Core::StrStartsWith},
    {"str_ends_with", Core::StrEndsWith}, {"list_new", Core::ListNew},
    {"list_push", Core::ListPush}, {"list_get", Core::ListGet}, {"list_set", Core::ListSet},
    {"print", Core::Print}, {"println", Core::Print}, {"get_args", Core::GetArgs},
    {"st_get", Core::StGet}, {"st_set", Core::StSet}, {"st_has", Core::StHas},
    {"st_add", Core::StAdd}, {"st_lpush", Core::StLpush}, {"st_lget", Core::StLget},
    {"st_lset", Core::StLset}, {"st_llen", Core::StLlen}, {"st_ldel", Core::StLdel},
    {"st_lclear", Core::StLclear}, {"__vesk_global", Core::Global},
    {"__vesk_global_set", Core::GlobalSet},
}});
// clang-format on

// A NaN from a non-NaN input is the default NaN (a stray value) on both targets.
Value math1(double (*f)(double), double x) { return Value::adopt(fp_result(f(x), x, 0)); }

// Strings are measured in characters, not bytes: "héllo" takes 6 bytes and gives 5. A value that
// is neither list nor string gives 0.
Value length_of(const Value& v) {
    if (v.is_list()) return Value::number(static_cast<double>(list_items(v).size()));
    if (v.is_string()) return Value::number(static_cast<double>(char_count(string_text(v))));
    return Value::number(0);
}

// The search works on bytes, and the answer is the number of characters before the match. In
// "héllo", "lo" starts at byte 4, after three characters, so the result is 3. An empty needle is
// found at 0.
Value str_find(std::string_view text, std::string_view needle) {
    size_t at = text.find(needle);
    if (at == std::string_view::npos) return Value::number(-1);
    return Value::number(static_cast<double>(char_count(text.substr(0, at))));
}

// The third argument is a length in characters, not an end position: "héllo" from 1 for 3 gives
// "éll". Left out, the slice runs to the end of the text.
Value str_slice(const Value* args, uint64_t count) {
    // The views below are taken through this object, so it is named and lives to the end of the
    // function.
    TextArg text(args, count, 0);
    std::string_view t = text;
    uint64_t start = arg_count(args, count, 1, 0);
    size_t from = utf8_offset(t, start);
    // substr accepts an offset up to the size of the text, so this relies on utf8_offset stopping
    // at the end for a start beyond it.
    std::string_view rest = t.substr(from);
    if (count > 2) rest = rest.substr(0, utf8_offset(rest, arg_count(args, count, 2, 0)));
    return make_string(rest);
}

// An empty separator means a newline. The result has one piece more than there are separators, and
// empty pieces are kept: "a,,b" gives "a", "" and "b".
Value str_split(std::string_view text, std::string_view sep) {
    if (sep.empty()) sep = "\n";
    Value out = list_new();
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        if (at == std::string_view::npos) break;
        out = list_append(out, make_string(text.substr(from, at - from)));
        from = at + sep.size();
    }
    // What follows the last separator is a piece even when it is empty, so an empty text gives a
    // list of one empty string.
    return list_append(out, make_string(text.substr(from)));
}

// Case mapping can lengthen a text (one byte to as many as three): the scratch copy is
// asked of the budget first.
Value case_mapped(std::string_view text, std::string (*map)(std::string_view)) {
    // Four times the size covers the threefold growth with room to spare. The size is widened
    // first, so the product is made in 64 bits.
    if (!value_budget_room(4 * uint64_t{text.size()})) return Value::none();
    return make_string(map(text));
}

Value run_core(Core id, const Value* args, uint64_t count) {
    // Arguments are read by index with a default, so a call with too few still has a defined
    // result.
    auto n = [&](uint64_t i, double d) { return arg_number(args, count, i, d); };
    auto num = [](double d) { return Value::number(d); };
    // The TextArg is a temporary that lives to the end of the return statement using it, which
    // covers the call it is passed to.
    auto text = [&](uint64_t i) { return TextArg(args, count, i); };
    switch (id) {
        // Works on the bits of the number: the mask clears bit 63 alone, so -2.5 becomes 2.5 and
        // -0 becomes 0.
        case Core::Abs:
            // Clearing the sign can land a huge negative number in the tag range.
            return Value::adopt(number_word(double_to_word(n(0, 0)) & ~(uint64_t{1} << 63)));
        case Core::Sqrt: return num(rt_sqrt(n(0, 0)));
        case Core::Sin: return num(rt_sin(n(0, 0)));
        case Core::Cos: return num(rt_cos(n(0, 0)));
        case Core::Exp: return math1(std::exp, n(0, 0));
        // Both inputs go to fp_result beside the result, which math1 cannot do with its single
        // input.
        case Core::Pow: {
            double x = n(0, 0), y = n(1, 0);
            return Value::adopt(fp_result(std::pow(x, y), x, y));
        }
        // The default is 1, so a call without an argument gives 0 and not minus infinity.
        case Core::Log10: return math1(std::log10, n(0, 1));
        case Core::Floor: return num(rt_floor(n(0, 0)));
        case Core::Ceil: return num(rt_ceil(n(0, 0)));
        case Core::Round: return num(rt_round(n(0, 0)));
        // A missing argument counts as 0, so min of 5 alone gives 0. fmin and fmax return the
        // other number when one of the two is NaN.
        case Core::Min:
            return num(std::fmin(n(0, 0), n(1, 0)));
        case Core::Max:
            return num(std::fmax(n(0, 0), n(1, 0)));
        case Core::Rand:
            return num(next_rand());
        case Core::TimeNow:
            return Value::adopt(rt_time());
        case Core::Len:
            return length_of(arg_value(args, count, 0));
        case Core::NumStr:
            return make_string(value_to_text(arg_value(args, count, 0)));
        case Core::ToNumber:
            return num(text_to_f64(text(0)));
        case Core::StrTrim:
            return make_string(uni_trim(text(0)));
        case Core::StrLower:
            return case_mapped(text(0), uni_to_lower);
        case Core::StrUpper:
            return case_mapped(text(0), uni_to_upper);
        case Core::StrFind:
            return str_find(text(0), text(1));
        case Core::StrSlice:
            return str_slice(args, count);
        case Core::StrSplit:
            return str_split(text(0), text(1));
        case Core::StrReplace:
            return str_replace(text(0), text(1), text(2));
        case Core::StrStartsWith:
            return Value::boolean(text(0).text().starts_with(text(1).text()));
        case Core::StrEndsWith:
            return Value::boolean(text(0).text().ends_with(text(1).text()));
        case Core::ListNew:
            return list_new();
        case Core::ListPush:
            return list_append(arg_value(args, count, 0), arg_value(args, count, 1));
        case Core::ListGet:
            return list_index_get(arg_value(args, count, 0), n(1, 0));
        // The program gives list, index, value; list_index_set takes the value before the index.
        case Core::ListSet:
            return list_index_set(arg_value(args, count, 0), arg_value(args, count, 2), n(1, 0));
        case Core::Print:
            return print_line(args, count);
        case Core::GetArgs:
            return get_args();
        // From here on the cases forward to the functions that builtin_core_body also gives out,
        // so the two switches have to be changed together.
        case Core::StGet:
            return builtin_st_get(args, count);
        case Core::StSet:
            return builtin_st_set(args, count);
        case Core::StHas:
            return builtin_st_has(args, count);
        case Core::StAdd:
            return builtin_st_add(args, count);
        case Core::StLpush:
            return builtin_st_lpush(args, count);
        case Core::StLget:
            return builtin_st_lget(args, count);
        case Core::StLset:
            return builtin_st_lset(args, count);
        case Core::StLlen:
            return builtin_st_llen(args, count);
        case Core::StLdel:
            return builtin_st_ldel(args, count);
        case Core::StLclear:
            return builtin_st_lclear(args, count);
        case Core::Global:
            return builtin_global_get(args, count);
        case Core::GlobalSet:
            return builtin_global_set(args, count);
    }
    // Each enumerator has a case that returns, so only an id outside the enum gets here.
    return Value::none();
}

}  // namespace

// Not found is -1. An id of 0 is a real answer, that of abs, so a caller has to test for a
// negative number.
int builtin_core_find(const char* name, uint64_t len) {
    const NameEntry<Core>* e = find_name(kCoreNames, name, len);
    return e ? static_cast<int>(e->id) : -1;
}

// Gives the function itself for builtins that have a body of their own with this signature. Null
// means the id has no such body and has to go through builtin_core_run.
BuiltinBody builtin_core_body(int id) {
    switch (static_cast<Core>(id)) {
        case Core::StGet: return builtin_st_get;
        case Core::StSet: return builtin_st_set;
        case Core::StHas: return builtin_st_has;
        case Core::StAdd: return builtin_st_add;
        case Core::StLpush: return builtin_st_lpush;
        case Core::StLget: return builtin_st_lget;
        case Core::StLset: return builtin_st_lset;
        case Core::StLlen: return builtin_st_llen;
        case Core::StLdel: return builtin_st_ldel;
        case Core::StLclear: return builtin_st_lclear;
        case Core::Global: return builtin_global_get;
        case Core::GlobalSet: return builtin_global_set;
        default: return nullptr;
    }
}

// The id has to come from builtin_core_find: the cast keeps only its low 8 bits, so 256 would run
// abs. With no arguments the body gets a null pointer, whatever the caller passed.
Value builtin_core_run(int id, const Value* args, uint64_t count) {
    return run_core(static_cast<Core>(id), count == 0 ? nullptr : args, count);
}

}  // namespace runtime
