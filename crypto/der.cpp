#include "crypto/der.h"

#include <cstring>

namespace crypto {

bool der_next(Der& in, uint8_t& tag, Der& content, Der* whole) {
    if (in.n < 2) return false;
    const uint8_t* start = in.p;
    tag = in.p[0];
    if ((tag & 0x1f) == 0x1f) return false;  // multi-byte tags never occur in what we read
    size_t pos = 1;
    size_t len = in.p[pos++];
    if (len & 0x80) {
        size_t k = len & 0x7f;
        if (k == 0 || k > 4 || pos + k > in.n) return false;
        len = 0;
        for (size_t i = 0; i < k; i++) len = (len << 8) | in.p[pos++];
    }
    if (len > in.n - pos) return false;
    content = Der{in.p + pos, len};
    if (whole) *whole = Der{start, pos + len};
    in.p += pos + len;
    in.n -= pos + len;
    return true;
}

bool der_expect(Der& in, uint8_t tag, Der& content, Der* whole) {
    uint8_t t;
    return der_next(in, t, content, whole) && t == tag;
}

bool der_equal(const Der& a, const Der& b) { return a.n == b.n && memcmp(a.p, b.p, a.n) == 0; }

bool der_is_oid(const Der& oid, std::string_view encoded) {
    return oid.n == encoded.size() && memcmp(oid.p, encoded.data(), oid.n) == 0;
}

}  // namespace crypto
