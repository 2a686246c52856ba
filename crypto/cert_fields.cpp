#include "crypto/cert_fields.h"

namespace crypto {

namespace {

int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = unsigned(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

bool digits(const uint8_t* p, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; i++) {
        if (p[i] < '0' || p[i] > '9') return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

bool parse_time(uint8_t tag, const Der& t, int64_t& out) {
    int year, mon, day, hour, min, sec;
    const uint8_t* p = t.p;
    if (tag == der_tag::utc_time && t.n == 13) {
        if (!digits(p, 2, year)) return false;
        year += year < 50 ? 2000 : 1900;
        p += 2;
    } else if (tag == der_tag::generalized_time && t.n == 15) {
        if (!digits(p, 4, year)) return false;
        p += 4;
    } else {
        return false;
    }
    if (!digits(p, 2, mon) || !digits(p + 2, 2, day) || !digits(p + 4, 2, hour) ||
        !digits(p + 6, 2, min) || !digits(p + 8, 2, sec) || p[10] != 'Z')
        return false;
    if (mon < 1 || mon > 12 || day < 1 || day > 31 || hour > 23 || min > 59 || sec > 60) return false;
    out = days_from_civil(year, unsigned(mon), unsigned(day)) * 86400 + hour * 3600 + min * 60 + sec;
    return true;
}

constexpr std::string_view kSan{"\x55\x1d\x11", 3};
constexpr std::string_view kKeyUsage{"\x55\x1d\x0f", 3};
constexpr std::string_view kBasicConstraints{"\x55\x1d\x13", 3};
constexpr std::string_view kExtKeyUsage{"\x55\x1d\x25", 3};

bool known_extension(const Der& id) {
    return der_is_oid(id, kSan) || der_is_oid(id, kKeyUsage) || der_is_oid(id, kBasicConstraints) ||
           der_is_oid(id, kExtKeyUsage);
}

void read_extension(const Der& id, Der value, CertFields& out) {
    Der body;
    if (der_is_oid(id, kSan)) {
        if (!der_expect(value, der_tag::sequence, body)) return;
        while (!body.empty()) {
            uint8_t tag;
            Der name;
            if (!der_next(body, tag, name)) return;
            if (tag == 0x82) out.dns_names.emplace_back(reinterpret_cast<const char*>(name.p), name.n);
        }
    } else if (der_is_oid(id, kKeyUsage)) {
        if (!der_expect(value, der_tag::bit_string, body) || body.n < 2) return;
        out.has_key_usage = true;
        out.digital_signature = body.p[1] & 0x80;
        out.key_cert_sign = body.p[1] & 0x04;
    } else if (der_is_oid(id, kBasicConstraints)) {
        Der flag;
        if (!der_expect(value, der_tag::sequence, body)) return;
        if (der_expect(body, der_tag::boolean, flag) && flag.n == 1) out.is_ca = flag.p[0] != 0;
    }
}

}  // namespace

bool cert_parse(const uint8_t* der, size_t len, CertFields& out) {
    out = CertFields{};
    Der in{der, len}, cert, alg, sig, tbs;
    if (!der_expect(in, der_tag::sequence, cert) || !in.empty()) return false;
    if (!der_expect(cert, der_tag::sequence, tbs, &out.tbs)) return false;
    if (!der_expect(cert, der_tag::sequence, alg) || !der_expect(alg, der_tag::oid, out.sig_alg)) return false;
    if (!der_expect(cert, der_tag::bit_string, sig) || sig.n < 1 || sig.p[0] != 0) return false;
    out.signature = Der{sig.p + 1, sig.n - 1};

    uint8_t tag;
    Der field;
    if (!der_next(tbs, tag, field)) return false;
    if (tag == 0xa0 && !der_next(tbs, tag, field)) return false;  // version, then serial
    if (tag != der_tag::integer) return false;
    if (!der_expect(tbs, der_tag::sequence, field)) return false;  // signature algorithm
    if (!der_expect(tbs, der_tag::sequence, field, &out.issuer)) return false;
    Der validity, t;
    if (!der_expect(tbs, der_tag::sequence, validity)) return false;
    if (!der_next(validity, tag, t) || !parse_time(tag, t, out.not_before)) return false;
    if (!der_next(validity, tag, t) || !parse_time(tag, t, out.not_after)) return false;
    if (!der_expect(tbs, der_tag::sequence, field, &out.subject)) return false;
    Der spki, key_alg, key;
    if (!der_expect(tbs, der_tag::sequence, spki)) return false;
    if (!der_expect(spki, der_tag::sequence, key_alg) || !der_expect(key_alg, der_tag::oid, out.key_alg))
        return false;
    if (!der_expect(spki, der_tag::bit_string, key) || key.n < 1 || key.p[0] != 0) return false;
    out.key = Der{key.p + 1, key.n - 1};

    while (!tbs.empty()) {
        if (!der_next(tbs, tag, field)) return false;
        if (tag != 0xa3) continue;  // unique ids
        Der exts, ext;
        if (!der_expect(field, der_tag::sequence, exts)) return false;
        while (!exts.empty()) {
            if (!der_expect(exts, der_tag::sequence, ext)) return false;
            Der id, value, crit;
            if (!der_expect(ext, der_tag::oid, id)) return false;
            Der rest = ext;
            if (der_expect(rest, der_tag::boolean, crit)) {
                ext = rest;
                if (crit.n == 1 && crit.p[0] != 0 && !known_extension(id)) out.unknown_critical = true;
            }
            if (!der_expect(ext, der_tag::octet_string, value)) return false;
            read_extension(id, value, out);
        }
    }
    return true;
}

}  // namespace crypto
