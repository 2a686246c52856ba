#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crypto {

// A span of DER bytes and a reader for one element at a time (definite lengths only).
struct Der {
    const uint8_t* p = nullptr;
    size_t n = 0;
    bool empty() const { return n == 0; }
};

// Reads the next element of `in`: its tag byte, its contents, and (when asked) the whole
// element with its header. False on a malformed or truncated element.
bool der_next(Der& in, uint8_t& tag, Der& content, Der* whole = nullptr);
// Reads the next element and checks its tag.
bool der_expect(Der& in, uint8_t tag, Der& content, Der* whole = nullptr);
bool der_equal(const Der& a, const Der& b);
bool der_is_oid(const Der& oid, std::string_view encoded);

namespace der_tag {
constexpr uint8_t boolean = 0x01, integer = 0x02, bit_string = 0x03, octet_string = 0x04,
                  null = 0x05, oid = 0x06, utc_time = 0x17, generalized_time = 0x18,
                  sequence = 0x30, set = 0x31;
}

}  // namespace crypto
