// Text, list and state-store builtins driven by arbitrary bytes: nothing faults, text
// results stay valid UTF-8, and the store's lists keep the length the operations imply.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_board.h"
#include "runtime/builtins.h"
#include "runtime/state_store.h"
#include "runtime/unicode.h"

using namespace base;
using namespace board;
using namespace runtime;

namespace {

struct Reader {
    const uint8_t* p;
    size_t left;
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    Value value() {
        switch (byte() % 5) {
            case 0: {
                size_t n = std::min<size_t>(byte() % 16, left);
                Value s = make_string(reinterpret_cast<const char*>(p), n);
                p += n, left -= n;
                return s;
            }
            case 1:
                return Value::number(static_cast<int8_t>(byte()) / 4.0);
            case 2: {
                uint64_t w = 0;
                for (int i = 0; i < 8; ++i) w = w << 8 | byte();
                return Value::adopt(word_is_number(w) ? w : double_to_word(0.5));
            }
            case 3:
                return Value::none();
            default: {
                Value a = Value::number(byte()), b = make_string("k");
                return list_append(list_value_new(&a, 1), b);
            }
        }
    }
};

const char* const kNames[] = {
    "len",
    "num_str",
    "to_number",
    "str_trim",
    "str_lower",
    "str_upper",
    "str_find",
    "str_slice",
    "str_split",
    "str_replace",
    "str_starts_with",
    "str_ends_with",
    "list_push",
    "list_get",
    "list_set",
    "st_get",
    "st_set",
    "st_has",
    "st_add",
    "st_lpush",
    "st_lget",
    "st_lset",
    "st_llen",
    "st_ldel",
    "st_lclear",
    "__vesk_global",
    "__vesk_global_set",
    "abs",
    "sqrt",
    "pow",
    "log10",
    "round",
    "min",
    "max",
};

void check_text(const Value& v) {
    if (v.is_string() && !utf8_valid(string_bytes(v))) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (host_console_echo(false), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (utf8_valid(bytes)) {
        if (!utf8_valid(uni_to_upper(bytes)) || !utf8_valid(uni_to_lower(bytes))) abort();
        std::string_view t = uni_trim(bytes);
        if (!utf8_valid(t) || t.size() > bytes.size()) abort();
        if (utf8_offset(bytes, utf8_length(bytes)) != bytes.size()) abort();
    }

    StateStore store;
    store.swap(state_store());
    Reader r{data, size};
    for (int step = 0; step < 64 && r.left; ++step) {
        const char* name = kNames[r.byte() % std::size(kNames)];
        std::vector<Value> args(r.byte() % 4);
        for (Value& a : args) a = r.value();
        Value key = args.empty() ? make_string("") : args[0];  // a missing key is ""
        double before = builtin_call("st_llen", 7, &key, 1).as_number();
        Value result = builtin_call(name, strlen(name), args.data(), args.size());
        // Text results are made from display texts; stored or listed values pass through.
        if (!strncmp(name, "str_", 4) || !strcmp(name, "num_str")) check_text(result);
        double after = builtin_call("st_llen", 7, &key, 1).as_number();
        if (!strcmp(name, "st_lpush") && after != before + 1) abort();
        if (!strcmp(name, "st_lclear") && after != 0) abort();
        if (!strcmp(name, "st_ldel") && after != before && after != before - 1) abort();
    }
    store.swap(state_store());
    return 0;
}
