#include "crypto/ed25519.h"

#include <cstring>

#include "crypto/sha2.h"

// Field arithmetic modulo p = 2^255 - 19 in five 51-bit limbs, points in extended
// twisted Edwards coordinates. A signature check handles only public values, so
// nothing here needs to run in constant time.

namespace crypto {

namespace {

using u128 = unsigned __int128;
constexpr uint64_t kMask = (uint64_t(1) << 51) - 1;

struct Fe {
    uint64_t v[5];
};

Fe fe_small(uint64_t x) { return Fe{{x, 0, 0, 0, 0}}; }

void fe_carry(Fe& a) {
    for (int i = 0; i < 4; i++) {
        a.v[i + 1] += a.v[i] >> 51;
        a.v[i] &= kMask;
    }
    a.v[0] += 19 * (a.v[4] >> 51);
    a.v[4] &= kMask;
}

Fe fe_add(const Fe& a, const Fe& b) {
    Fe r;
    for (int i = 0; i < 5; i++) r.v[i] = a.v[i] + b.v[i];
    fe_carry(r);
    return r;
}

// a - b + 4p keeps every limb positive.
Fe fe_sub(const Fe& a, const Fe& b) {
    Fe r;
    r.v[0] = a.v[0] + 4 * (kMask - 18) - b.v[0];
    for (int i = 1; i < 5; i++) r.v[i] = a.v[i] + 4 * kMask - b.v[i];
    fe_carry(r);
    return r;
}

Fe fe_mul(const Fe& a, const Fe& b) {
    const uint64_t* x = a.v;
    const uint64_t* y = b.v;
    uint64_t y1 = 19 * y[1], y2 = 19 * y[2], y3 = 19 * y[3], y4 = 19 * y[4];
    u128 t[5];
    t[0] = (u128)x[0] * y[0] + (u128)x[1] * y4 + (u128)x[2] * y3 + (u128)x[3] * y2 + (u128)x[4] * y1;
    t[1] = (u128)x[0] * y[1] + (u128)x[1] * y[0] + (u128)x[2] * y4 + (u128)x[3] * y3 + (u128)x[4] * y2;
    t[2] = (u128)x[0] * y[2] + (u128)x[1] * y[1] + (u128)x[2] * y[0] + (u128)x[3] * y4 + (u128)x[4] * y3;
    t[3] = (u128)x[0] * y[3] + (u128)x[1] * y[2] + (u128)x[2] * y[1] + (u128)x[3] * y[0] + (u128)x[4] * y4;
    t[4] = (u128)x[0] * y[4] + (u128)x[1] * y[3] + (u128)x[2] * y[2] + (u128)x[3] * y[1] + (u128)x[4] * y[0];
    Fe r;
    uint64_t c = 0;
    for (int i = 0; i < 5; i++) {
        t[i] += c;
        r.v[i] = (uint64_t)t[i] & kMask;
        c = (uint64_t)(t[i] >> 51);
    }
    r.v[0] += 19 * c;
    fe_carry(r);
    return r;
}

Fe fe_sq(const Fe& a) { return fe_mul(a, a); }

// a^e for an exponent given as 32 little-endian bytes.
Fe fe_pow(const Fe& a, const uint8_t e[32]) {
    Fe r = fe_small(1);
    for (int i = 255; i >= 0; i--) {
        r = fe_sq(r);
        if ((e[i >> 3] >> (i & 7)) & 1) r = fe_mul(r, a);
    }
    return r;
}

const uint8_t kPMinus2[32] = {0xeb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
// (p - 5) / 8 and (p - 1) / 4.
const uint8_t kP58[32] = {0xfd, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                          0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                          0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x0f};
const uint8_t kP14[32] = {0xfb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                          0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                          0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x1f};

Fe fe_invert(const Fe& a) { return fe_pow(a, kPMinus2); }

void fe_tobytes(uint8_t out[32], Fe a) {
    fe_carry(a);
    fe_carry(a);
    // q = 1 exactly when a >= p.
    uint64_t q = (a.v[0] + 19) >> 51;
    for (int i = 1; i < 5; i++) q = (a.v[i] + q) >> 51;
    a.v[0] += 19 * q;
    for (int i = 0; i < 4; i++) {
        a.v[i + 1] += a.v[i] >> 51;
        a.v[i] &= kMask;
    }
    a.v[4] &= kMask;
    memset(out, 0, 32);
    int bit = 0;
    for (int i = 0; i < 5; i++) {
        for (int j = 0; j < 51; j++, bit++) {
            if ((a.v[i] >> j) & 1) out[bit >> 3] |= uint8_t(1 << (bit & 7));
        }
    }
}

Fe fe_frombytes(const uint8_t in[32]) {
    Fe r = fe_small(0);
    for (int bit = 0; bit < 255; bit++) {
        if ((in[bit >> 3] >> (bit & 7)) & 1) r.v[bit / 51] |= uint64_t(1) << (bit % 51);
    }
    return r;
}

bool fe_equal(const Fe& a, const Fe& b) {
    uint8_t x[32], y[32];
    fe_tobytes(x, a);
    fe_tobytes(y, b);
    return memcmp(x, y, 32) == 0;
}

bool fe_is_zero(const Fe& a) { return fe_equal(a, fe_small(0)); }

int fe_parity(const Fe& a) {
    uint8_t x[32];
    fe_tobytes(x, a);
    return x[0] & 1;
}

Fe fe_neg(const Fe& a) { return fe_sub(fe_small(0), a); }

struct Point {
    Fe x, y, z, t;
};

struct Curve {
    Fe d, d2, sqrt_m1;
};

const Curve& curve() {
    static Curve c;
    static bool made = false;
    if (!made) {
        c.d = fe_mul(fe_neg(fe_small(121665)), fe_invert(fe_small(121666)));
        c.d2 = fe_add(c.d, c.d);
        c.sqrt_m1 = fe_pow(fe_small(2), kP14);
        made = true;
    }
    return c;
}

// Complete addition for a = -1 (also doubles).
Point pt_add(const Point& p, const Point& q) {
    Fe a = fe_mul(fe_sub(p.y, p.x), fe_sub(q.y, q.x));
    Fe b = fe_mul(fe_add(p.y, p.x), fe_add(q.y, q.x));
    Fe c = fe_mul(fe_mul(p.t, curve().d2), q.t);
    Fe d = fe_mul(p.z, q.z);
    d = fe_add(d, d);
    Fe e = fe_sub(b, a), f = fe_sub(d, c), g = fe_add(d, c), h = fe_add(b, a);
    return Point{fe_mul(e, f), fe_mul(g, h), fe_mul(f, g), fe_mul(e, h)};
}

bool pt_decode(Point& p, const uint8_t in[32]) {
    const Curve& c = curve();
    Fe y = fe_frombytes(in);
    uint8_t canon[32];
    fe_tobytes(canon, y);
    canon[31] |= in[31] & 0x80;
    if (memcmp(canon, in, 32) != 0) return false;  // y >= p
    int sign = in[31] >> 7;
    Fe y2 = fe_sq(y);
    Fe u = fe_sub(y2, fe_small(1));
    Fe v = fe_add(fe_mul(c.d, y2), fe_small(1));
    Fe v3 = fe_mul(fe_sq(v), v);
    Fe v7 = fe_mul(fe_sq(v3), v);
    Fe x = fe_mul(fe_mul(u, v3), fe_pow(fe_mul(u, v7), kP58));
    Fe vx2 = fe_mul(v, fe_sq(x));
    if (!fe_equal(vx2, u)) {
        if (!fe_equal(vx2, fe_neg(u))) return false;
        x = fe_mul(x, c.sqrt_m1);
    }
    if (fe_is_zero(x) && sign) return false;
    if (fe_parity(x) != sign) x = fe_neg(x);
    p = Point{x, y, fe_small(1), fe_mul(x, y)};
    return true;
}

void pt_encode(uint8_t out[32], const Point& p) {
    Fe zi = fe_invert(p.z);
    fe_tobytes(out, fe_mul(p.y, zi));
    out[31] |= uint8_t(fe_parity(fe_mul(p.x, zi)) << 7);
}

// The group order L, little-endian 64-bit words.
const uint64_t kL[4] = {0x5812631a5cf5d3edULL, 0x14def9dea2f79cd6ULL, 0, 0x1000000000000000ULL};

bool below_l(const uint8_t s[32]) {
    for (int w = 3; w >= 0; w--) {
        uint64_t x = 0;
        for (int i = 7; i >= 0; i--) x = (x << 8) | s[w * 8 + i];
        if (x != kL[w]) return x < kL[w];
    }
    return false;
}

// 512-bit little-endian number modulo L, by binary long division.
void reduce_mod_l(const uint8_t in[64], uint8_t out[32]) {
    uint64_t x[8];
    for (int w = 0; w < 8; w++) {
        x[w] = 0;
        for (int i = 7; i >= 0; i--) x[w] = (x[w] << 8) | in[w * 8 + i];
    }
    for (int shift = 512 - 253; shift >= 0; shift--) {
        uint64_t m[8] = {};
        int ws = shift / 64, bs = shift % 64;
        for (int i = 0; i < 4; i++) {
            if (i + ws < 8) m[i + ws] |= kL[i] << bs;
            if (bs && i + ws + 1 < 8) m[i + ws + 1] |= kL[i] >> (64 - bs);
        }
        bool ge = true;
        for (int w = 7; w >= 0; w--) {
            if (x[w] != m[w]) {
                ge = x[w] > m[w];
                break;
            }
        }
        if (!ge) continue;
        uint64_t borrow = 0;
        for (int w = 0; w < 8; w++) {
            u128 d = (u128)x[w] - m[w] - borrow;
            x[w] = (uint64_t)d;
            borrow = (uint64_t)(d >> 64) & 1;
        }
    }
    for (int i = 0; i < 32; i++) out[i] = uint8_t(x[i / 8] >> (8 * (i % 8)));
}

const uint8_t kBaseEncoding[32] = {0x58, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,
                                   0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,
                                   0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66};

}  // namespace

bool ed25519_verify(const uint8_t public_key[32], const uint8_t* msg, size_t len, const uint8_t sig[64]) {
    if (!below_l(sig + 32)) return false;
    Point a, b;
    if (!pt_decode(a, public_key) || !pt_decode(b, kBaseEncoding)) return false;
    Sha512Stream h;
    sha512_init(h);
    sha512_update(h, sig, 32);
    sha512_update(h, public_key, 32);
    sha512_update(h, msg, len);
    uint8_t digest[64], k[32];
    sha512_final(h, digest);
    reduce_mod_l(digest, k);

    Point neg_a{fe_neg(a.x), a.y, a.z, fe_neg(a.t)};
    Point r{fe_small(0), fe_small(1), fe_small(1), fe_small(0)};
    const uint8_t* s = sig + 32;
    for (int i = 255; i >= 0; i--) {
        r = pt_add(r, r);
        if ((s[i >> 3] >> (i & 7)) & 1) r = pt_add(r, b);
        if ((k[i >> 3] >> (i & 7)) & 1) r = pt_add(r, neg_a);
    }
    uint8_t enc[32];
    pt_encode(enc, r);
    return memcmp(enc, sig, 32) == 0;
}

}  // namespace crypto
