/*
 * Runs the camera maths through a table of cases, covering view transforms, projection, orbit,
 * look-at, picking rays and the keys the camera writes. The camera lives in the shared state
 * store: a case's setup fills it, its got function reads results back as a flat list of numbers,
 * and the single test compares that list with want. The store is emptied before each case, so a
 * case sees only its own setup and otherwise the defaults. World y points down, which is why the
 * up axis at rest is (0, -1, 0).
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "rt/rt_cam.h"
#include "rt/rt_cam_keys.h"
#include "tests/rt/rt_fixture.h"

namespace {

using namespace runtime;
using namespace rt;
using Nums = std::vector<double>;

Nums nums(Vec3 v) { return {v.x, v.y, v.z}; }
Nums nums(const Ray& r) { return {r.ox, r.oy, r.oz, r.dx, r.dy, r.dz}; }
// An empty optional becomes an empty list, so a ray that misses the plane is expected as {} and is
// told apart by size alone.
Nums nums(std::optional<Vec3> v) { return v ? nums(*v) : Nums{}; }
Nums cat(Nums a, const Nums& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The odd fallback makes a key that was not written show up as a mismatch; a fallback of 0 could
// pass for a real value.
Nums keys_of(std::initializer_list<NumKey> ks) {
    Nums out;
    for (NumKey k : ks) out.push_back(get(k.name, -12345));
    return out;
}

const double pi = std::numbers::pi;
const double nan = std::nan("");

// One table row. The two functions are stored when the table is built but run only inside the
// test, after the store has been cleared, with setup before got.
struct CamCase {
    const char* name;
    std::function<void()> setup;
    std::function<Nums()> got;
    Nums want;
};

const CamCase cases[] = {
    {"empty store: view is the world", [] {}, [] { return nums(cam_to_view(1, 2, 3)); }, {1, 2, 3}},
    {"empty store: origin at the viewport centre", [] {}, [] { return nums(cam_project(0, 0, 0)); },
     {400, 300, 0}},
    {"empty store: getters", [] {},
     [] { return Nums{cam_x(), cam_y(), cam_z(), cam_yaw(), cam_pitch(), cam_zd(), cam_scale_at(0)}; },
     {0, 0, 0, 0, 0, 2, 300}},
    {"empty store: axes at rest", [] {},
     [] { return cat(cat(nums(cam_right()), nums(cam_forward())), nums(cam_up())); },
     {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    {"100 pixels per unit at depth 4",
     [] {
         // The focal length is 600 here, so the scale at depth 4 with eye distance 2 is 600 / (4 +
         // 2) = 100, and (1, 0.5) lands at (400 + 100, 300 + 50).
         cam_viewport(0, 0, 800, 600);
         cam_set(0, 0, 0, 0, 0, 2);
     },
     [] { return cat(nums(cam_project(1, 0.5, 4)), {cam_scale_at(4), double(cam_visible(4))}); },
     {500, 350, 4, 100, 1}},
    {"cam_set writes all ten keys", [] { cam_set(1, 2, 3, 0.5, -0.25, 4); },
     [] {
         namespace k = keys;
         return keys_of({k::cam_x, k::cam_y, k::cam_z, k::cam_yaw, k::cam_pitch, k::cam_zd, k::cam_cy, k::cam_sy,
                         k::cam_cp, k::cam_sp});
     },
     {1, 2, 3, 0.5, -0.25, 4, std::cos(0.5), std::sin(0.5), std::cos(-0.25), std::sin(-0.25)}},
    {"eye distance floor: 0, negative, not a number",
     [] {},
     [] {
         Nums out;
         // Not a number fails every ordered comparison, so a floor written as a plain less-than
         // test would let it through. 0.19 is just under the floor and 0.2 is on it.
         for (double zd : {0.0, -3.0, nan, 0.19, 0.2}) {
             cam_set(0, 0, 0, 0, 0, zd);
             out.push_back(cam_zd());
         }
         return out;
     },
     {0.2, 0.2, 0.2, 0.2, 0.2}},
    {"cam_viewport writes seven keys, focal length at least 1", [] { cam_viewport(10, 20, 300, 0); },
     [] {
         namespace k = keys;
         // The centre is 10 + 300 / 2 = 160 and 20 + 0 / 2 = 20. With a height of 0 the focal
         // length still has to be 1, not 0.
         return keys_of({k::vp_x, k::vp_y, k::vp_w, k::vp_h, k::vp_cx, k::vp_cy, k::vp_f});
     },
     {10, 20, 300, 0, 160, 20, 1}},
    {"visibility limit at eye distance 2", [] {},
     [] { return Nums{double(cam_visible(-1.95)), double(cam_visible(-1.9))}; }, {0, 1}},
    {"the eye itself projects with depth 0.05", [] {},
     [] { return cat(nums(cam_project(1, 0, -2)), {cam_scale_at(-2), cam_scale_at(-1.95)}); },
     {12400, 300, -2, 12000, 12000}},
    {"transforms read the cached cosines and sines, not the angles",
     [] {
         // Only the angles are written, so the cached cosines and sines keep their defaults of no
         // rotation. Code that turns the camera has to update both, as cam_set does.
         put(keys::cam_yaw, 1.0);
         put(keys::cam_pitch, 1.0);
     },
     [] { return nums(cam_to_view(1, 2, 3)); }, {1, 2, 3}},
    {"yaw a quarter turn: looking along +x", [] { cam_set(0, 0, 0, pi / 2, 0, 2); },
     [] { return cat(cat(nums(cam_forward()), nums(cam_right())), nums(cam_to_view(4, 0, 0))); },
     {1, 0, 0, 0, 0, -1, 0, 0, 4}},
    {"orbit: pivot dist back from the target", [] { cam_orbit(0, 0, 0, 0, 0, 10, 2); },
     [] { return cat(Nums{cam_x(), cam_y(), cam_z()}, nums(cam_project(0, 0, 0))); },
     {0, 0, -10, 400, 300, 10}},
    {"orbit with angles: the target on the view axis at depth dist",
     [] {
         // This viewport's centre is (100 + 320, 50 + 240) = (420, 290), where the orbit target
         // must appear whatever the angles.
         cam_viewport(100, 50, 640, 480);
         cam_orbit(1, 2, 3, 0.7, 0.3, 5, 2);
     },
     [] { return nums(cam_project(1, 2, 3)); }, {420, 290, 5}},
    {"look-at along +z", [] { cam_look_at(0, 0, -10, 0, 0, 0, 2); },
     [] { return Nums{cam_yaw(), cam_pitch(), cam_x(), cam_y(), cam_z()}; }, {0, 0, 0, 0, -10}},
    {"look-at straight down", [] { cam_look_at(1, -5, 2, 1, 0, 2, 2); },
     [] { return Nums{cam_yaw(), cam_pitch()}; }, {0, pi / 2}},
    {"look-at: the target projects to the centre", [] { cam_look_at(1, 2, 3, 4, -1, 7, 2); },
     [] { return nums(cam_project(4, -1, 7)); }, {400, 300, std::sqrt(34.0)}},
    {"ray through the centre: pivot and forward", [] { cam_set(1, 2, 3, 0.4, 0.3, 2); },
     [] { return nums(cam_ray(400, 300)); },
     {1, 2, 3, std::sin(0.4) * std::cos(0.3), std::sin(0.3), std::cos(0.4) * std::cos(0.3)}},
    {"ray off centre at rest", [] {}, [] { return nums(cam_ray(1000, 300)); },
     {0, 0, 0, std::sqrt(0.5), 0, std::sqrt(0.5)}},
    {"ray direction in view space is (u, v, 1) normalised",
     [] { cam_set(1, 2, 3, -0.8, 0.6, 2); },
     [] {
         Ray r = cam_ray(250, 420);
         // The ray starts at the pivot, so the view position of origin plus direction is the
         // direction itself, rotated into view space. Pixel (250, 420) gives u = (250 - 400) / 600
         // = -0.25 and v = (420 - 300) / 600 = 0.2 before normalising.
         return nums(cam_to_view(r.ox + r.dx, r.oy + r.dy, r.oz + r.dz));
     },
     {-0.25 / std::sqrt(1.0 + 0.0625 + 0.04), 0.2 / std::sqrt(1.0 + 0.0625 + 0.04),
      1 / std::sqrt(1.0 + 0.0625 + 0.04)}},
    {"level ray meets no plane", [] {}, [] { return nums(cam_ray_plane_y(cam_ray(400, 300), 5)); }, {}},
    {"plane hit at t = 5 / dy", [] {},
     [] { return nums(cam_ray_plane_y(Ray{1, -5, 2, 0, 0.6, 0.8}, 0)); }, {1, 0, 2 + 0.8 * 5 / 0.6}},
    {"plane behind the ray's origin", [] {},
     [] { return nums(cam_ray_plane_y(Ray{1, -5, 2, 0, 0.6, 0.8}, -10)); }, {}},
    {"native camera hand-over does nothing", [] {}, [] { return Nums{cam_apply_native()}; }, {0}},
};

class CamTest : public RtTest {};

TEST_F(CamTest, CasesTable) {
    for (const CamCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a camera or viewport set by one case would leak into the next and break
        // those that expect an empty store.
        state_store().clear();
        c.setup();
        Nums got = c.got();
        // Stops the whole test on a size mismatch, because the loop below would otherwise read
        // past the end of want; the remaining cases are then not run.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], c.want[i], 1e-9) << "item " << i;
    }
}

}  // namespace
