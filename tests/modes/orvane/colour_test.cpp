// The rainbow helpers, read at every kind of index.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;

// The index is rounded down and wrapped into 0 to 6, so -1 and -8 both read entry 6, and NaN reads
// entry 0. A blend at 6.5 mixes entry 6 with entry 0: red (143 + 255) / 2 = 199 and blue 255 / 2
// cut to 127 give 13041791. The spectrum repeats after 6 instead of 7.
TEST(OrvaColour, PalettesReadAtFloorModSeven) {
    struct Case {
        const char* what;
        double got, want;
    };
    const Case cases[] = {
        {"roygbiv 0", ov_roygbiv(0), 16711680},
        {"roygbiv 6.99", ov_roygbiv(6.99), 9371903},
        {"roygbiv 7", ov_roygbiv(7), 16711680},
        {"roygbiv -1", ov_roygbiv(-1), 9371903},
        {"roygbiv 2.9", ov_roygbiv(2.9), 16776960},
        {"roygbiv -8", ov_roygbiv(-8), 9371903},
        {"roygbiv NaN", ov_roygbiv(std::nan("")), 16711680},
        {"alt 5", ov_roygbiv_alt(5), 8388863},
        {"alt 13", ov_roygbiv_alt(13), 16711935},
        {"blend 6.5 rainbow", ov_roygbiv_blend(6.5, rt::boolean(false)), 13041791},
        {"blend 0.5 second", ov_roygbiv_blend(0.5, rt::boolean(true)), 16728064},
        {"blend with a text flag", ov_roygbiv_blend(0.5, rt::text("")), 16728064},
        {"blend 3 whole", ov_roygbiv_blend(3, rt::num(0)), 65280},
        {"spectrum 0", ov_spectrum(0), 16711680},
        {"spectrum 3.5", ov_spectrum(3.5), 65460},
        {"spectrum 6", ov_spectrum(6), 16711680},
        {"spectrum -1 (start of the last segment)", ov_spectrum(-1), 255},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The frame counter is added to the index before the palette is read: 3 + 13 = 16 wraps to entry
// 2. The fresh context matters, because the first check relies on an unset counter reading as 0.
TEST(OrvaColour, StrobeStepsWithTheFrameCounter) {
    runtime::RunContext ctx;
    runtime::RunContextScope scope(ctx);
    EXPECT_EQ(ov_strobe(3), 65280);  // frame 0: green
    rt::put(keys::ov_frame, 12);
    EXPECT_EQ(ov_strobe(3), 16744448);  // roygbiv(15): orange
    rt::put(keys::ov_frame, 13);
    EXPECT_EQ(ov_strobe(3), 16776960);
}

}  // namespace
