/*
 * Gives a test an empty cutscene scene to fill with clips and nodes, then reads the results back
 * as plain numbers and strings; the helpers share no members, only the store that the rt calls
 * work on.
 */
#pragma once
// Clip scenes for the cutscene tests: a fresh store, the recording raster and input
// of RtTest, and short builders for clips and camera reads.
#include <string>
#include <vector>

#include "rt/rt_cam.h"
#include "rt/rt_cut.h"
#include "rt/rt_cut_keys.h"
#include "rt/rt_scene.h"
#include "tests/rt/rt_fixture.h"

class CutTest : public RtTest {
protected:
    CutTest() { rt::sc_new(rt::text("Cut"), rt::text("cutscene")); }

    // Here c comes straight after kind, while clip_add takes a and b before it; all are strings,
    // so a swapped pair still compiles.
    static double clip(std::string_view track, double t, double d, std::string_view kind, std::string_view c,
                       double node = 0, std::string_view e = "linear", std::string_view a = "",
                       std::string_view b = "") {
        return rt::clip_add(rt::text(track), t, d, rt::text(kind), rt::text(a), rt::text(b), rt::text(c), node,
                            rt::text(e));
    }
    // A node at (x, y, z); gives its id.
    static double node(double x, double y, double z, std::string_view kind = "box") {
        // nd_add gives a row, but clips take the id; nd_find turns the id back into the row.
        double row = rt::nd_add(rt::text(kind), rt::text("N"), 0);
        rt::nd_set(row, "px", rt::num(x));
        rt::nd_set(row, "py", rt::num(y));
        rt::nd_set(row, "pz", rt::num(z));
        return rt::to_num(rt::nd_id(row));
    }
    static std::vector<double> cam() {
        return {rt::cam_x(), rt::cam_y(), rt::cam_z(), rt::cam_yaw(), rt::cam_pitch(), rt::cam_zd()};
    }
    // The fallback tells a missing key from one holding an empty string.
    static std::string str(std::string_view key) { return rt::display(rt::get_value(key, rt::text("<none>"))); }
    static double num_key(std::string_view key) { return rt::get(key, -12345); }
    static std::vector<double> fired() {
        std::vector<double> out;
        for (double k = 0; k < rt::list_len(rt::keys::cut_fired); k++)
            out.push_back(rt::to_num(rt::list_get(rt::keys::cut_fired, k)));
        return out;
    }
};

// A size mismatch leaves only this function, before the loop could read past the shorter list; the
// calling test goes on.
inline void expect_near(const std::vector<double>& got, const std::vector<double>& want, double eps = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], want[k], eps) << "item " << k;
}
