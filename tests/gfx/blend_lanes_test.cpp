// The blend kernel's forms, the plain one and the build's vector one (the lane type is
// the test's parameter), against the blend as first written.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "gfx/blend_rows.h"
#include "tests/gfx/old_blend.h"

using namespace gfx;

namespace {

template <typename L>
class BlendLanes : public ::testing::Test {};
using LaneForms = ::testing::Types<PlainLanes, VectorLanes>;
TYPED_TEST_SUITE(BlendLanes, LaneForms);

// Coverages in 0..1 that the walks and rows give the kernel: the ends, tiny and
// subnormal ones, both zeros and the floats nearest 1.
float random_cover(std::mt19937& rng) {
    const float odd[] = {0.0f, -0.0f, 1.0f, 1e-30f, 1e-40f, 0x1p-149f, 0.99999994f, 5e-8f, 0.5f, 1.0f / 255};
    if (rng() % 4 == 0) return odd[rng() % std::size(odd)];
    return std::uniform_real_distribution<float>(0, 1)(rng);
}

Rgb random_colour(std::mt19937& rng) {
    // Channels above 255 count as 255.
    return Rgb{static_cast<uint32_t>(rng() % 400), static_cast<uint32_t>(rng() % 300), static_cast<uint32_t>(rng() % 256)};
}

// A word with any top byte; every fifth one black or white.
uint32_t random_word(std::mt19937& rng, int i) {
    if (i % 5 == 0) return (i % 2 ? 0xFFFFFF : 0) | (rng() & 0xFF000000u);
    return static_cast<uint32_t>(rng());
}

}  // namespace

// Four words, each by its own coverage: every channel as the old blend gives it with the
// top byte cleared, or the old word whole where the coverage is zero; one word alone by
// blend_one; and the coverages of a line's two steps, rounded from doubles.
TYPED_TEST(BlendLanes, FourLanesEqualTheOldBlend) {
    using L = TypeParam;
    std::mt19937 rng(31);
    for (int i = 0; i < 100000; i++) {
        Rgb rgb = random_colour(rng);
        Blend blend(rgb);
        uint32_t in[4], out[4], kept[4];
        float cover[4];
        for (int j = 0; j < 4; j++) in[j] = random_word(rng, i + j), cover[j] = random_cover(rng);
        typename L::Floats a = L::narrow(cover[0], cover[1], cover[2], cover[3]);
        typename L::Words old = L::load(in), fresh = L::blend(old, L::parts(a, blend.lanes<L>()));
        L::store(out, fresh);
        L::store(kept, L::keep_uncovered(fresh, old, a));
        for (int j = 0; j < 4; j++) {
            uint32_t want = old_blend_pixel(in[j], rgb, cover[j]);
            ASSERT_EQ(out[j], want) << i << " lane " << j << " cover " << cover[j];
            ASSERT_EQ(kept[j], cover[j] == 0.0f ? in[j] : want) << i << " lane " << j;
            ASSERT_EQ(blend.unit<L>(in[j], cover[j]), want) << i << " cover " << cover[j];
        }
        // A step's two coverages as the walk makes them: 1 - frac and frac of alpha.
        double frac = std::uniform_real_distribution<double>(0, 1)(rng);
        float alpha = random_cover(rng);
        typename L::Floats steps = L::mul(L::narrow(1.0 - frac, frac), L::floats(alpha));
        L::store(out, L::blend(L::load(in), L::parts(steps, blend.lanes<L>())));
        ASSERT_EQ(out[0], old_blend_pixel(in[0], rgb, alpha * static_cast<float>(1.0 - frac))) << i;
        ASSERT_EQ(out[1], old_blend_pixel(in[1], rgb, alpha * static_cast<float>(frac))) << i;
    }
}

// A glyph's row of coverage bytes over random words (runs of zeros and of full coverage
// among them), at any start and length: full coverage gives the colour word, none leaves
// the word whole, the rest the old blend of byte / 255.
TYPED_TEST(BlendLanes, CoverRowsEqualTheOldBlend) {
    using L = TypeParam;
    std::mt19937 rng(32);
    std::vector<uint32_t> row(48), before(48);
    std::vector<uint8_t> cover(48);
    for (int round = 0; round < 20000; round++) {
        for (size_t i = 0; i < row.size(); i++) row[i] = random_word(rng, static_cast<int>(i + round));
        for (size_t i = 0; i < cover.size();) {
            uint32_t kind = rng() % 4;
            for (size_t run = 1 + rng() % 6; run > 0 && i < cover.size(); run--, i++)
                cover[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
        }
        before = row;
        int start = static_cast<int>(rng() % 8), n = static_cast<int>(rng() % 41);
        Rgb rgb = random_colour(rng);
        Blend blend(rgb);
        uint32_t word = rgb_word(Rgb{std::min(rgb.r, 255u), std::min(rgb.g, 255u), rgb.b});
        blend_cover_row<L>(row.data() + start, cover.data() + start, n, word, blend, blend.lanes<L>());
        for (int i = 0; i < static_cast<int>(row.size()); i++) {
            uint8_t c = cover[i];
            uint32_t want = before[i];
            if (i >= start && i < start + n && c != 0) want = old_blend_pixel(before[i], rgb, static_cast<float>(c) / 255.0f);
            ASSERT_EQ(row[i], want) << "round " << round << " pixel " << i << " cover " << int(c);
            if (i >= start && i < start + n && c == 255) {
                ASSERT_EQ(row[i], word);
            }
        }
    }
}
