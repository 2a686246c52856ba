#pragma once
#include <cstdint>
#include <cstring>

namespace gfx {

// One channel of the coverage blend: a * c + (1 - a) * d in single precision. Two
// products and one sum: the build forbids contracting them into a fused multiply-add,
// so every lane type below, and the limited blend, give the same bits.
inline float blend_sum(float a, float c, float d) { return a * c + (1.0f - a) * d; }

// The blend kernel four lanes at a time, one lane after another in plain C++: the form
// every build compiles and the tests run beside the vector ones, which must give the
// same bits. Every lane type has these members:
//   Words, Floats    four pixel words, four single-precision numbers
//   Colour           a colour's channels, each in every lane
//   load, store      four words from and to memory; load_pairs and store_pairs two
//                    adjacent words at each of two places; gather and scatter one word
//                    at each of four places; load_pair, store_pair, gather_pair and
//                    scatter_pair the same for lanes 0 and 1 alone (2 and 3 unused)
//   words, floats    one value in every lane; last, the fourth word
//   narrow           four (or two) doubles rounded to single precision, in lane order
//   cover_bytes      four coverage bytes (the first in lane 0) over 255
//   parts            the blend's first step for each lane's coverage a (in 0..1): the
//                    colour's share a * c per channel and the old value's weight 1 - a,
//                    worked out once for a row of one coverage
//   blend            per lane, each channel of the word blended by those parts (share +
//                    weight * old), truncated; the top byte comes out zero
//   keep_uncovered   the old word in each lane whose coverage is zero
//   blend_one        blend of one word by one coverage in 0..1 (Blend::unit)
struct PlainLanes {
    struct Words {
        uint32_t v[4];
    };
    struct Floats {
        float v[4];
    };
    struct Colour {
        Floats r, g, b;
        Colour(float red, float green, float blue)
            : r{{red, red, red, red}}, g{{green, green, green, green}}, b{{blue, blue, blue, blue}} {}
    };

    static Words load(const uint32_t* p) {
        Words w;
        memcpy(w.v, p, sizeof w.v);
        return w;
    }
    static void store(uint32_t* p, const Words& w) { memcpy(p, w.v, sizeof w.v); }
    static Words load_pairs(const uint32_t* p, const uint32_t* q) { return Words{{p[0], p[1], q[0], q[1]}}; }
    static void store_pairs(uint32_t* p, uint32_t* q, const Words& w) {
        p[0] = w.v[0], p[1] = w.v[1], q[0] = w.v[2], q[1] = w.v[3];
    }
    static Words gather(const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d) {
        return Words{{*a, *b, *c, *d}};
    }
    static void scatter(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, const Words& w) {
        *a = w.v[0], *b = w.v[1], *c = w.v[2], *d = w.v[3];
    }
    static Words load_pair(const uint32_t* p) { return Words{{p[0], p[1], 0, 0}}; }
    static void store_pair(uint32_t* p, const Words& w) { p[0] = w.v[0], p[1] = w.v[1]; }
    static Words gather_pair(const uint32_t* a, const uint32_t* b) { return Words{{*a, *b, 0, 0}}; }
    static void scatter_pair(uint32_t* a, uint32_t* b, const Words& w) { *a = w.v[0], *b = w.v[1]; }
    static Words words(uint32_t w) { return Words{{w, w, w, w}}; }
    static uint32_t last(const Words& w) { return w.v[3]; }
    static bool equal(const Words& a, const Words& b) { return memcmp(a.v, b.v, sizeof a.v) == 0; }

    static Floats floats(float f) { return Floats{{f, f, f, f}}; }
    static Floats narrow(double a, double b, double c, double d) {
        return Floats{{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)}};
    }
    static Floats narrow(double a, double b) { return Floats{{static_cast<float>(a), static_cast<float>(b), 0, 0}}; }
    static Floats mul(const Floats& a, const Floats& b) {
        return Floats{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
    }
    static Floats cover_bytes(uint32_t four) {
        Floats f;
        for (int i = 0; i < 4; i++) f.v[i] = static_cast<float>((four >> (8 * i)) & 255) / 255.0f;
        return f;
    }

    struct Parts {
        Floats r, g, b, keep;
    };
    static Parts parts(const Floats& cover, const Colour& c) {
        Parts p;
        for (int i = 0; i < 4; i++) {
            float a = cover.v[i];
            p.r.v[i] = a * c.r.v[i], p.g.v[i] = a * c.g.v[i], p.b.v[i] = a * c.b.v[i], p.keep.v[i] = 1.0f - a;
        }
        return p;
    }
    // Every sum lies in 0..256 (a coverage in 0..1): truncation alone limits it.
    static uint32_t sum(float share, float keep, uint32_t d) {
        return static_cast<uint32_t>(static_cast<int32_t>(share + keep * static_cast<float>(d)));
    }
    static Words blend(const Words& old, const Parts& p) {
        Words out;
        for (int i = 0; i < 4; i++) {
            uint32_t w = old.v[i];
            float keep = p.keep.v[i];
            out.v[i] = sum(p.r.v[i], keep, (w >> 16) & 255) << 16 | sum(p.g.v[i], keep, (w >> 8) & 255) << 8 |
                       sum(p.b.v[i], keep, w & 255);
        }
        return out;
    }
    static Words keep_uncovered(const Words& fresh, const Words& old, const Floats& cover) {
        Words out;
        for (int i = 0; i < 4; i++) out.v[i] = cover.v[i] == 0.0f ? old.v[i] : fresh.v[i];
        return out;
    }
    static uint32_t blend_one(uint32_t p, float a, float r, float g, float b) {
        float keep = 1.0f - a;
        return sum(a * r, keep, (p >> 16) & 255) << 16 | sum(a * g, keep, (p >> 8) & 255) << 8 | sum(a * b, keep, p & 255);
    }
};

}  // namespace gfx
