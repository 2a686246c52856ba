#pragma once
// The solid renderer: a painter's face queue without a depth buffer, the solid shape
// emitters that feed it, and the node shapes in wire and solid form.
//
// A solid pass is sw_solid_begin, any number of face steps, sw_solid_flush. A face step
// projects four world corners, drops the face when a corner is nearer than 0.08 to the
// eye (never clipped), is not a finite point, or the face has no area, shades it
// two-sided by one fixed light and the scene's ambient level, and queues its record
// deepest first (equal depths in arrival order). The flush fills every face far to
// near as two triangles of horizontal spans and empties the queue.
//
// The queue is kept natively rather than as the text lists "sf_rec" and "sf_d" (ordered
// insertion into those dominated a frame): the records, their order and the pixels are
// the same; sw_queue_record gives a record's text as the lists would hold it, and the
// two store lists stay empty.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace keys {
// The face records' and depths' store lists, emptied with the queue.
inline constexpr ListKey sf_rec{"sf_rec"}, sf_d{"sf_d"};
}  // namespace keys

// ---- Face queue ---------------------------------------------------------------------
void sw_solid_begin();
void sw_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour, double alpha);
void sw_quad_xyz(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                 double cz, double dx, double dy, double dz, double colour, double alpha);
void sw_solid_flush();
// The queue, deepest first: its length, a face's depth (the mean view depth of its
// corners) and its record "x0,y0,x1,y1,x2,y2,x3,y3,colour,alpha" (numbers as num_str
// writes them); 0 and "" past the end.
double sw_queue_len();
double sw_queue_depth(double i);
std::string sw_queue_record(double i);

// The face step with the camera, the viewport and the ambient level read once, for
// emitters that queue many faces in one call (nothing changes those keys meanwhile).
class FaceStep {
public:
    // A world corner with its projection, worked out once for every face that shares it.
    struct Corner {
        Vec3 world, screen;
        bool usable;  // in front of the near limit and a finite point
        // The sides of the step's reach it lies more than two pixels beyond (one bit
        // each); a face whose corners share a bit is beyond that side.
        uint8_t beyond;
    };

    FaceStep();
    // A step that leaves out the faces the flush would leave out for the reach of columns
    // l to r, rows top to bottom, and faces with no row's centre within their height
    // (they paint nothing): for a pass that flushes with that same reach.
    FaceStep(int32_t l, int32_t top, int32_t r, int32_t bottom);
    Corner corner(const Vec3& world) const;
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double colour, double alpha) const;
    // The same face step as quad() of the corners' world points.
    void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, double colour,
              double alpha) const;
    // True when no face of a unit shape placed by t (any emitter here, a plane too) can
    // paint a pixel of columns l to r, rows top to bottom (half-open): its corners lie
    // in a ball about the position, and the ball lies behind the near limit or beyond a
    // side with pixels to spare. False whenever that cannot be shown.
    bool shape_beyond(const Xform& t, int32_t l, int32_t top, int32_t r, int32_t bottom) const;

private:
    // c_r, c_g and c_b of the last colour shaded: a shape's faces share one colour.
    struct Channels {
        uint64_t colour_bits;
        double r, g, b;
    };
    const Channels& channels(double colour) const;

    CamView cam_;
    double amb_;
    double near_;
    // The reach's left, top, right and bottom widened by two pixels; infinite without one.
    static constexpr double kOpen = std::numeric_limits<double>::infinity();
    double within_[4] = {-kOpen, -kOpen, kOpen, kOpen};
    bool culls_ = false;  // made with a reach
    // The queue's filling in which this step last noted its reach there.
    mutable uint64_t noted_filling_ = 0;
    mutable Channels last_{};
    mutable bool have_last_ = false;
};

// Inline: the emitters place and project tens of thousands of corners a frame.
inline FaceStep::Corner FaceStep::corner(const Vec3& world) const {
    Vec3 s = cam_.project(world.x, world.y, world.z);
    // A corner that is not a finite point (a scene can hold nan or 1e309) would break
    // the depth order: a face with one is dropped like a face behind the eye.
    bool usable = !(s.z < near_) && std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z);
#if defined(__SSE2__)
    __m128d at = _mm_set_pd(s.y, s.x);
    int beyond = _mm_movemask_pd(_mm_cmplt_pd(at, _mm_loadu_pd(within_))) |
                 _mm_movemask_pd(_mm_cmpgt_pd(at, _mm_loadu_pd(within_ + 2))) << 2;
#else
    int beyond = (s.x < within_[0]) | (s.y < within_[1]) << 1 | (s.x > within_[2]) << 2 | (s.y > within_[3]) << 3;
#endif
    return {world, s, usable, uint8_t(beyond)};
}

// ---- Solid shape emitters: unit shapes placed by a node transform --------------------
double sw_solid_box(const Xform& t, double colour, double alpha);               // 6 faces
double sw_solid_plane(double px, double py, double pz, double sx, double sz, double ry, double colour,
                      double alpha);                                            // 1 face
void sw_solid_sphere(const Xform& t, double colour, double alpha);              // 6 x 10 cells
void sw_solid_cylinder(const Xform& t, double colour, double alpha);            // 36 faces
void sw_solid_cone(const Xform& t, double colour, double alpha);                // 24 faces

// ---- Node shapes ----------------------------------------------------------------------
// A kind (or any value) that is the text `name`, byte for byte.
inline bool kind_is(const Value& kind, std::string_view name) {
    return kind.is_string() && string_bytes(kind) == name;
}

// One primitive node: its wire outline drawn now, or (solid counting as true) its faces
// queued. "box", "trigger", "sphere", "cylinder", "cone", "capsule", "torus" and "plane"
// have shapes of their own; any other kind (a non-text too) is a box. A capsule and a
// torus are solid spheres. A plane uses only the position, sx, sz and the yaw.
double sw_shape(const Value& kind, const Xform& t, double colour, double alpha, bool solid);
// sw_shape's wire form with the camera read once, for a pass that draws many shapes.
void sw_wire_shape(const CamView& cam, const Value& kind, const Xform& t, double colour, double alpha);
// sw_shape's solid form through one face step, for a pass that queues many shapes.
void sw_solid_shape(const FaceStep& step, const Value& kind, const Xform& t, double colour, double alpha);

}  // namespace rt
