#include <cmath>
#include <vector>

#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/theme.h"
#include "tests/rt/rt_fixture.h"

namespace {

using namespace host;
using namespace rt;

constexpr double major = 0xAA0000, minor = 0x00BB00;

class GridTest : public RtTest {
protected:
    std::vector<std::vector<double>> lines() const {
        std::vector<std::vector<double>> out;
        for (const RasterCall& c : raster.of("line")) out.push_back(c.args);
        return out;
    }
    // Looking straight down from 50 units above the origin: the whole grid in view.
    void from_above() { cam_set(0, -50, 0, 0, 1.5707963, 2); }
    void expect_at(const std::vector<double>& line, Vec3 a, Vec3 b) {
        Vec3 pa = cam_project(a.x, a.y, a.z), pb = cam_project(b.x, b.y, b.z);
        EXPECT_NEAR(line[0], pa.x, 1e-6);
        EXPECT_NEAR(line[1], pa.y, 1e-6);
        EXPECT_NEAR(line[2], pb.x, 1e-6);
        EXPECT_NEAR(line[3], pb.y, 1e-6);
    }
};

TEST_F(GridTest, DefaultGridMajorsOriginPairAndAxisLinesLast) {
    from_above();
    EXPECT_EQ(sw_grid(20, 1, 0, major, minor), 0);
    auto got = lines();
    ASSERT_EQ(got.size(), 84u);
    for (int i = 0; i <= 40; i++) {
        double d = -20 + i;
        bool is_major = std::fmod(std::fabs(d), 5) == 0;
        double alpha = d == 0 ? 0 : is_major ? 0.9 : 0.5;
        for (int k = 0; k < 2; k++) {
            SCOPED_TRACE(d);
            const auto& l = got[2 * i + k];
            EXPECT_EQ(l[4], is_major ? major : minor);
            EXPECT_EQ(l[5], alpha);
        }
        expect_at(got[2 * i], {d, 0, -20}, {d, 0, 20});      // constant x first
        expect_at(got[2 * i + 1], {-20, 0, d}, {20, 0, d});  // then constant z
    }
    expect_at(got[82], {-20, 0, 0}, {20, 0, 0});
    expect_at(got[83], {0, 0, -20}, {0, 0, 20});
    EXPECT_EQ(got[82][4], theme::grid_axis_x);
    EXPECT_EQ(got[83][4], theme::grid_axis_z);
    EXPECT_EQ(got[82][5], 0.8);
    EXPECT_EQ(got[83][5], 0.8);
}

// Step 0.1: the line coordinate is accumulated, so the last sum lands just above 2
// (no line there) and the remainders at -1.5, -1 and -0.5 fall just short of major.
TEST_F(GridTest, SmallStepAccumulates) {
    from_above();
    sw_grid(2, 0.1, 0, major, minor);
    auto got = lines();
    ASSERT_EQ(got.size(), 82u);
    for (int i = 0; i < 40; i++) {
        double want = i == 20 ? 0 : (i == 0 || i == 25 || i == 30 || i == 35) ? 0.9 : 0.5;
        EXPECT_EQ(got[2 * i][5], want) << "line " << i << " near " << -2 + 0.1 * i;
        EXPECT_EQ(got[2 * i + 1][5], want);
    }
    // The last pair lies near 1.9, not 2.
    Vec3 p = cam_project(1.9, 0, -2);
    EXPECT_NEAR(got[78][0], p.x, 1e-3);
}

TEST_F(GridTest, ZeroAndNegativeHalfExtents) {
    sw_grid(0, 1, 0, major, minor);
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    std::vector<double> alphas;
    for (const auto& l : got) {
        alphas.push_back(l[5]);
        EXPECT_EQ(l[0], 400);
        EXPECT_EQ(l[3], 300);
    }
    EXPECT_EQ(alphas, (std::vector<double>{0, 0, 0.8, 0.8}));

    raster.calls.clear();
    from_above();
    sw_grid(-3, 1, 0, major, minor);
    got = lines();
    ASSERT_EQ(got.size(), 2u);
    expect_at(got[0], {3, 0, 0}, {-3, 0, 0});
    expect_at(got[1], {0, 0, 3}, {0, 0, -3});
}

// Steps that would never end the walk (or end it only after ages) draw nothing.
TEST_F(GridTest, UnusableStepsDrawNothing) {
    from_above();
    for (double step : {0.0, -1.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 1e-9}) {
        EXPECT_EQ(sw_grid(20, step, 0, major, minor), 0);
        EXPECT_TRUE(lines().empty()) << step;
    }
    for (double n : {std::nan(""), HUGE_VAL}) {
        sw_grid(n, 1, 0, major, minor);
        EXPECT_TRUE(lines().empty()) << n;
    }
    // 10,000 steps across is the most that draws (seen from high enough for all of it).
    cam_set(0, -5000, 0, 0, 1.5707963, 2);
    sw_grid(626, 0.125, 0, major, minor);
    EXPECT_TRUE(lines().empty());
    sw_grid(625, 0.125, 0, major, minor);
    EXPECT_EQ(lines().size(), 2u * 10001 + 2);
}

TEST_F(GridTest, GridLinesAreClippedAtTheEye) {
    sw_grid(20, 1, 0, major, minor);  // camera at rest, its eye in the grid plane
    auto got = lines();
    // Lines of constant z behind z = -1.92 are wholly behind the eye; the rest draw.
    EXPECT_EQ(got.size(), 84u - 19);
}

TEST_F(GridTest, AxesGizmo) {
    EXPECT_EQ(sw_axes(0, 0, 0, 0.6), 0);
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (std::vector<double>{400, 300, 580, 300, theme::gizmo_x, 1}));
    EXPECT_NEAR(got[1][3], 120, 1e-9);
    EXPECT_EQ(got[1][4], theme::gizmo_y);
    EXPECT_EQ(got[2], (std::vector<double>{400, 300, 400, 300, theme::gizmo_z, 1}));  // straight away

    // The point behind the eye: only the z line reaches in front and is cut there.
    raster.calls.clear();
    sw_axes(0.1, 0, -2.5, 1);
    got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4], theme::gizmo_z);
    EXPECT_NEAR(got[0][0], 400 + 600 * 0.1 / 0.08, 1e-6);

    // A negative size points down, left and toward the eye.
    raster.calls.clear();
    sw_axes(0, 0, 0, -0.5);
    got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_LT(got[0][2], 400);
    EXPECT_GT(got[1][3], 300);
}

TEST_F(GridTest, ThemeColoursAreRealAndDistinct) {
    const double colours[] = {theme::grid_major, theme::grid_minor, theme::grid_axis_x, theme::grid_axis_z,
                              theme::gizmo_x,    theme::gizmo_y,    theme::gizmo_z};
    for (size_t i = 0; i < std::size(colours); i++) {
        EXPECT_GT(colours[i], 0);
        EXPECT_LT(colours[i], 0x1000000);
        for (size_t j = 0; j < i; j++) EXPECT_NE(colours[i], colours[j]);
    }
}

}  // namespace
