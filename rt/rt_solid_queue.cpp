// The face queue: face step, depth-ordered insertion and the far-to-near flush.
#include <cmath>
#include <string>

#include "rt/core.h"
#include "rt/rt_cam_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/number_text.h"

namespace rt {

namespace {

// A face with a corner nearer than this to the eye is dropped whole.
constexpr double face_near = 0.08;
// A face whose diagonals' cross product is shorter than this has no area.
constexpr double min_normal = 1e-6;
// The one light direction, as written (not normalised).
constexpr double light_x = -0.42, light_y = -0.78, light_z = -0.46;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void append_number(std::string& out, double v) {
    if (!out.empty()) out += ',';
    number_to_text(out, v);
}

// Index after every queued face at least as deep: the scan of the depth list from
// its end, so equal depths keep their arrival order.
double insert_index(double depth) {
    Value depths = get_value(keys::sf_d, Value::none());
    std::span<const Value> items = list_items(depths);
    size_t i = items.size();
    while (i > 0 && to_num(items[i - 1]) < depth) i--;
    return static_cast<double>(i);
}

bool blank(std::string_view piece) {
    for (char ch : piece)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') return false;
    return true;
}

// The ten numbers of a record: pieces between commas, blank ones skipped; missing
// numbers read as 0.
void parse_record(std::string_view rec, double f[10]) {
    int n = 0;
    size_t start = 0;
    while (start <= rec.size()) {
        size_t end = rec.find(',', start);
        if (end == std::string_view::npos) end = rec.size();
        std::string_view piece = rec.substr(start, end - start);
        if (!blank(piece) && n < 10) f[n++] = text_to_f64(piece);
        start = end + 1;
    }
    while (n < 10) f[n++] = 0;
}

}  // namespace

FaceStep::FaceStep() : cam_(CamView::read()), amb_(to_num(sc_get("amb", num(0.25)))) {}

void FaceStep::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour,
                    double alpha) const {
    const Vec3* corner[4] = {&a, &b, &c, &d};
    Vec3 s[4];
    double near = face_near - cam_.cam_zd;
    for (int k = 0; k < 4; k++) {
        s[k] = cam_.project(corner[k]->x, corner[k]->y, corner[k]->z);
        // A corner that is not a finite point (a scene can hold nan or 1e309) would
        // break the depth order: such a face is dropped like a face behind the eye.
        if (s[k].z < near || !finite(s[k])) return;
    }
    double ux = c.x - a.x, uy = c.y - a.y, uz = c.z - a.z;
    double vx = d.x - b.x, vy = d.y - b.y, vz = d.z - b.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < min_normal) return;
    double lam = std::fabs((nx / len) * light_x + (ny / len) * light_y + (nz / len) * light_z);
    double shade = amb_ + (1 - amb_) * lam;
    double shaded = c_rgb(c_r(colour) * shade, c_g(colour) * shade, c_b(colour) * shade);
    double depth = (s[0].z + s[1].z + s[2].z + s[3].z) * 0.25;
    if (!std::isfinite(depth)) return;

    std::string rec;
    rec.reserve(96);
    for (const Vec3& p : s) {
        append_number(rec, p.x);
        append_number(rec, p.y);
    }
    append_number(rec, shaded);
    append_number(rec, alpha);
    double i = insert_index(depth);
    list_insert(keys::sf_d, i, num(depth));
    list_insert(keys::sf_rec, i, text(rec));
}

void sw_solid_begin() {
    list_clear(keys::sf_d);
    list_clear(keys::sf_rec);
}

void sw_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour, double alpha) {
    FaceStep().quad(a, b, c, d, colour, alpha);
}

void sw_quad_xyz(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                 double cz, double dx, double dy, double dz, double colour, double alpha) {
    sw_quad({ax, ay, az}, {bx, by, bz}, {cx, cy, cz}, {dx, dy, dz}, colour, alpha);
}

void sw_solid_flush() {
    Value recs = get_value(keys::sf_rec, Value::none());
    for (const Value& r : list_items(recs)) {
        double f[10];
        std::string shown;
        std::string_view rec;
        if (r.is_string()) {
            rec = string_bytes(r);
        } else {
            shown = display(r);
            rec = shown;
        }
        parse_record(rec, f);
        g_tri_a(f[0], f[1], f[2], f[3], f[4], f[5], f[8], f[9]);
        g_tri_a(f[0], f[1], f[4], f[5], f[6], f[7], f[8], f[9]);
    }
    list_clear(keys::sf_d);
    list_clear(keys::sf_rec);
}

}  // namespace rt
