// The face queue: face step, depth-ordered insertion and the far-to-near flush.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

#include "rt/core.h"
#include "rt/face_colour.h"
#include "rt/face_order.h"
#include "rt/raster.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/tri_fill.h"
#include "rt/value.h"
#include "runtime/number_text.h"

using namespace runtime;

namespace rt {

namespace {

// A face with a corner nearer than this to the eye is dropped whole.
constexpr double face_near = 0.08;
// A face whose diagonals' cross product is shorter than this has no area.
constexpr double min_normal = 1e-6;
// The one light direction, as written (not normalised).
constexpr double light_x = -0.42, light_y = -0.78, light_z = -0.46;

// Nearer than this, a face's rows follow from whole numbers exactly.
constexpr double rows_exact = 0x1p24;

// True when no row's centre (row + 0.5) lies between the face's highest and lowest
// corner, as the fill counts rows: neither of its triangles paints a pixel then. False
// for corners too far out.
bool rowless(double ya, double yb, double yc, double yd) {
    // Written out, the lesser and greater are single instructions rather than branches.
    auto lesser = [](double a, double b) { return a < b ? a : b; };
    auto greater = [](double a, double b) { return a > b ? a : b; };
    double high = lesser(lesser(ya, yb), lesser(yc, yd));
    double low = greater(greater(ya, yb), greater(yc, yd));
    if (!(high > -rows_exact && low < rows_exact)) return false;
    return first_row_from(high) > last_row_to(low);
}

void append_number(std::string& out, double v) {
    if (!out.empty()) out += ',';
    number_to_text(out, v);
}

// A queued face: its depth and its record's ten numbers.
struct Face {
    double depth;
    TriQuad quad;
};

constexpr int kDigitBits = 11;
constexpr size_t kBuckets = size_t{1} << kDigitBits;
constexpr uint64_t kDigitMask = kBuckets - 1;

// A stable scatter of the keys by their digit (key - lo) >> shift, given the digits'
// counts; nothing moves when every key shares the digit.
void scatter(std::vector<DepthKey>& keys, std::vector<DepthKey>& spare, uint64_t lo, int shift, size_t* count) {
    if (count[((keys[0].key - lo) >> shift) & kDigitMask] == keys.size()) return;
    size_t at = 0;
    for (size_t d = 0; d < kBuckets; d++) {
        size_t c = count[d];
        count[d] = at;
        at += c;
    }
    for (const DepthKey& k : keys) spare[count[((k.key - lo) >> shift) & kDigitMask]++] = k;
    keys.swap(spare);
}

// Every digit of keys less lo, lowest first, up to width bits: a whole stable sort.
void sort_every_digit(std::vector<DepthKey>& keys, std::vector<DepthKey>& spare, uint64_t lo, int width) {
    for (int shift = 0; shift < width; shift += kDigitBits) {
        size_t count[kBuckets] = {};
        for (const DepthKey& k : keys) count[((k.key - lo) >> shift) & kDigitMask]++;
        scatter(keys, spare, lo, shift, count);
    }
}

}  // namespace

// A frame's depths lie within a narrow range of keys: the two top digits of that range
// (counted in one pass) order all but keys that share them, and an insertion pass puts
// those few in order. Keys too close for that (many within a few units in the last
// place) go through every digit instead; either way equal keys keep their order.
void sort_depth_keys(std::vector<DepthKey>& keys, std::vector<DepthKey>& spare) {
    size_t n = keys.size();
    if (n < 2) return;
    uint64_t lo = keys[0].key, hi = lo;
    for (const DepthKey& k : keys) {
        lo = std::min(lo, k.key);
        hi = std::max(hi, k.key);
    }
    if (lo == hi) return;
    int width = 64 - std::countl_zero(hi - lo);
    int low = std::max(0, width - 2 * kDigitBits);
    spare.resize(n);
    size_t count[2][kBuckets] = {};
    for (const DepthKey& k : keys) {
        uint64_t d = (k.key - lo) >> low;
        count[0][d & kDigitMask]++;
        count[1][(d >> kDigitBits) & kDigitMask]++;
    }
    scatter(keys, spare, lo, low, count[0]);
    scatter(keys, spare, lo, low + kDigitBits, count[1]);
    if (low == 0) return;
    size_t moved = 0, budget = 2 * n;
    for (size_t i = 1; i < n; i++) {
        DepthKey k = keys[i];
        size_t j = i;
        for (; j > 0 && k.key < keys[j - 1].key; j--) keys[j] = keys[j - 1];
        keys[j] = k;
        // Equal keys stay in their order whenever this stops, so the digits finish it.
        moved += i - j;
        if (moved > budget) return sort_every_digit(keys, spare, lo, width);
    }
}

namespace {

// Faces in arrival order, each with its depth key; sorted deepest first on demand (a
// stable sort of the arrival order is exactly what inserting each face after every face
// at least as deep gives), the faces then moved once into that order.
struct FaceQueue {
    std::vector<Face> faces, spare;
    std::vector<DepthKey> order, order_spare;  // order[i] is faces[i]'s key
    bool sorted = true;
    // Counts the times the queue was emptied: a step notes its reach once a filling.
    uint64_t filling = 1;
    // The widened reach every step that queued a face since was found within, when all
    // were found within one (infinite sides for faces not tested at all).
    bool noted = false, one_reach = true;
    double reach[4] = {};

    void note(const double (&within)[4]) {
        if (!noted) std::copy(within, within + 4, reach);
        else if (!std::equal(within, within + 4, reach)) one_reach = false;
        noted = true;
    }
    void push(const Face& face) {
        order.push_back({depth_key(face.depth), uint32_t(faces.size())});
        faces.push_back(face);
        sorted = false;
    }
    const std::vector<Face>& in_order() {
        if (!sorted && !faces.empty()) {
            sort_depth_keys(order, order_spare);
            spare.resize(faces.size());
            for (size_t i = 0; i < order.size(); i++) {
                spare[i] = faces[order[i].at];
                order[i].at = uint32_t(i);
            }
            faces.swap(spare);
        }
        sorted = true;
        return faces;
    }
    void clear() {
        faces.clear();
        order.clear();
        sorted = true;
        filling++;
        noted = false;
        one_reach = true;
        // The store's view of the queue is empty between passes too.
        list_clear(keys::sf_d);
        list_clear(keys::sf_rec);
    }
};

FaceQueue the_queue;

FaceQueue& queue() { return the_queue; }

}  // namespace

FaceStep::FaceStep()
    : cam_(CamView::read()), amb_(to_num(sc_get("amb", num(0.25)))), near_(face_near - cam_.cam_zd) {}

FaceStep::FaceStep(int32_t l, int32_t top, int32_t r, int32_t bottom) : FaceStep() {
    culls_ = true;
    within_[0] = l - 2.0;
    within_[1] = top - 2.0;
    within_[2] = r + 2.0;
    within_[3] = bottom + 2.0;
}

const FaceStep::Channels& FaceStep::channels(double colour) const {
    uint64_t bits = std::bit_cast<uint64_t>(colour);
    if (!have_last_ || last_.colour_bits != bits) {
        last_ = {bits, c_r(colour), c_g(colour), c_b(colour)};
        have_last_ = true;
    }
    return last_;
}

bool FaceStep::shape_beyond(const Xform& t, int32_t l, int32_t top, int32_t r, int32_t bottom) const {
    for (double v : {t.sx, t.sy, t.sz})
        if (!(std::fabs(v) < 1e6)) return false;
    // Every corner is the position plus a turned offset of at most this length. Four
    // pixels are spared, two more than the flush's.
    double radius = std::sqrt(t.sx * t.sx + t.sy * t.sy + t.sz * t.sz + 1) * (1 + 1e-9) + 1e-6;
    return cam_.ball_beyond({t.px, t.py, t.pz}, radius, face_near, l, top, r, bottom, 4);
}

void FaceStep::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour,
                    double alpha) const {
    quad(corner(a), corner(b), corner(c), corner(d), colour, alpha);
}

void FaceStep::quad(const Corner& ca, const Corner& cb, const Corner& cc, const Corner& cd, double colour,
                    double alpha) const {
    if (!(ca.usable && cb.usable && cc.usable && cd.usable)) return;
    // Every corner beyond one side: the flush would leave the face out, so it is never shaded.
    if (ca.beyond & cb.beyond & cc.beyond & cd.beyond) return;
    // Nor would it paint a face between two rows' centres (many faces of small or far shapes).
    if (culls_ && rowless(ca.screen.y, cb.screen.y, cc.screen.y, cd.screen.y)) return;
    const Vec3 &a = ca.world, &b = cb.world, &c = cc.world, &d = cd.world;
    const Vec3 &sa = ca.screen, &sb = cb.screen, &sc = cc.screen, &sd = cd.screen;
    double ux = c.x - a.x, uy = c.y - a.y, uz = c.z - a.z;
    double vx = d.x - b.x, vy = d.y - b.y, vz = d.z - b.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < min_normal) return;
    double lam = std::fabs((nx / len) * light_x + (ny / len) * light_y + (nz / len) * light_z);
    double shade = amb_ + (1 - amb_) * lam;
    const Channels& ch = channels(colour);
    double shaded = face_rgb(ch.r * shade, ch.g * shade, ch.b * shade);
    double depth = (sa.z + sb.z + sc.z + sd.z) * 0.25;
    if (!std::isfinite(depth)) return;

    // The record's numbers go through their text and back (num_str, then to_number):
    // for finite numbers that is the number itself, with -0 read back as 0.
    FaceQueue& q = queue();
    if (noted_filling_ != q.filling) {
        q.note(within_);
        noted_filling_ = q.filling;
    }
    q.push({depth, {{sa.x + 0.0, sa.y + 0.0, sb.x + 0.0, sb.y + 0.0, sc.x + 0.0, sc.y + 0.0, sd.x + 0.0, sd.y + 0.0,
                     shaded, alpha + 0.0}}});
}

void sw_solid_begin() { queue().clear(); }

double sw_queue_len() { return static_cast<double>(queue().faces.size()); }

double sw_queue_depth(double i) {
    const std::vector<Face>& f = queue().in_order();
    return i >= 0 && i < f.size() ? f[size_t(i)].depth : 0;
}

std::string sw_queue_record(double i) {
    const std::vector<Face>& f = queue().in_order();
    std::string rec;
    if (!(i >= 0 && i < f.size())) return rec;
    for (double v : f[size_t(i)].quad.f) append_number(rec, v);
    return rec;
}

void sw_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour, double alpha) {
    FaceStep().quad(a, b, c, d, colour, alpha);
}

void sw_quad_xyz(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                 double cz, double dx, double dy, double dz, double colour, double alpha) {
    sw_quad({ax, ay, az}, {bx, by, bz}, {cx, cy, cz}, {dx, dy, dz}, colour, alpha);
}

namespace {

// A face all of whose corners lie more than two pixels beyond one side of the reach
// paints nothing: a triangle's spans start and end within a pixel and a half of its
// corners. Half the faces of a large level can lie outside the view.
bool beyond(const double* f, int32_t l, int32_t t, int32_t r, int32_t b) {
    double x0 = std::min(std::min(f[0], f[2]), std::min(f[4], f[6]));
    double x1 = std::max(std::max(f[0], f[2]), std::max(f[4], f[6]));
    double y0 = std::min(std::min(f[1], f[3]), std::min(f[5], f[7]));
    double y1 = std::max(std::max(f[1], f[3]), std::max(f[5], f[7]));
    return x1 < l - 2.0 || x0 > r + 2.0 || y1 < t - 2.0 || y0 > b + 2.0;
}

}  // namespace

void sw_solid_flush() {
    FaceQueue& q = queue();
    // The faces in reach go to the raster together, deepest first, each as its two
    // triangles; those beyond it are left out before the sort.
    static std::vector<TriQuad> shown;
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (raster().reach(l, t, r, b)) {
        // Faces queued by a step of this very reach were tested as they came.
        const double within[4] = {l - 2.0, t - 2.0, r + 2.0, b + 2.0};
        if (!(q.noted && q.one_reach && std::equal(within, within + 4, q.reach))) {
            size_t kept = 0;
            for (const DepthKey& k : q.order)
                if (!beyond(q.faces[k.at].quad.f, l, t, r, b)) q.order[kept++] = k;
            q.order.resize(kept);
        }
    }
    if (!q.sorted) sort_depth_keys(q.order, q.order_spare);
    shown.resize(q.order.size());
    for (size_t i = 0; i < q.order.size(); i++) shown[i] = q.faces[q.order[i].at].quad;
    raster().quads(shown);
    q.clear();
}

}  // namespace rt
