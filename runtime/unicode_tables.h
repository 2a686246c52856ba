// The generated Unicode tables (tools/gen_unicode.py); read through runtime/unicode.h.
#pragma once
#include <cstddef>
#include <cstdint>

namespace runtime {

struct UniRange {
    uint32_t first, last;  // inclusive
};
struct UniRangeTable {
    const UniRange* ranges;  // sorted, disjoint
    size_t count;
};
struct UniCaseMapping {
    uint32_t from;
    uint32_t length;  // 1 to 3
    uint32_t to[3];
};
struct UniCaseTable {
    const UniCaseMapping* rows;  // sorted by from
    size_t count;
};

extern const char kUnicodeVersion[];
extern const UniRangeTable kUni_alphabetic, kUni_numeric, kUni_white_space, kUni_grapheme_extend,
    kUni_not_printable, kUni_cased, kUni_case_ignorable;
extern const UniCaseTable kUni_upper, kUni_lower;

}  // namespace runtime
