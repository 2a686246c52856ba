#include "runtime/builtin_args.h"

#include "base/f64_int.h"

using namespace base;

namespace runtime {

uint64_t arg_count(const Value* args, uint64_t count, uint64_t i, uint64_t dflt) {
    return i < count ? f64_to_int<uint64_t>(value_to_f64(args[i])) : dflt;
}

uint16_t arg_port(const Value* args, uint64_t count, uint64_t i, uint16_t dflt) {
    return f64_to_int<uint16_t>(arg_number(args, count, i, dflt));
}

void TextArg::render(const Value& v) {
    value_to_text(buf_, v);
    view_ = buf_;
}

}  // namespace runtime
