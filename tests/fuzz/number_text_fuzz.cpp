// Number text and value text against arbitrary bytes: the parser agrees with strtod on
// every text it accepts, every number's display text reads back exactly, and strings
// of any bytes coerce, display and join without fault.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_board.h"
#include "runtime/number_text.h"
#include "runtime/value.h"

using namespace board;
using namespace runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (host_console_echo(false), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    double parsed;
    if (parse_decimal(bytes, parsed)) {
        std::string z(bytes);
        char* end;
        double want = std::strtod(z.c_str(), &end);
        if (end != z.c_str() + z.size()) abort();  // accepted something strtod does not
        if (std::isnan(want) != std::isnan(parsed)) abort();
        if (!std::isnan(want) && double_to_word(want) != double_to_word(parsed)) abort();
    }

    if (size >= 8) {
        uint64_t w;
        memcpy(&w, data, 8);
        double x = word_to_double(w);
        if (word_is_number(w) && !std::isnan(x) && !std::isinf(x)) {
            std::string text;
            number_to_text(text, x);
            double back;
            if (!parse_decimal(text, back) || back != x) abort();  // -0 displays "0"
        }
    }

    Value s = make_string(bytes);
    Value joined = string_concat(s, Value::number(static_cast<double>(size)));
    std::string shown = value_to_text(list_append(list_new(), joined));
    if (shown.size() < 2 || shown.front() != '[' || shown.back() != ']') abort();
    (void)value_to_f64(s);
    return 0;
}
