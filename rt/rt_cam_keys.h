#pragma once
// State keys of the camera and the 3-D viewport and the defaults they are read with:
// an unset store is a camera at rest (pivot at the origin looking along +z, eye 2
// behind it) and an 800 x 600 viewport at the canvas origin.
#include "rt/store.h"

namespace rt::keys {

// The pivot, the angles, the eye distance and the cached cosines and sines of the
// angles. Every writer writes all ten together; the transforms read only the caches.
inline constexpr NumKey cam_x{"cam_x", 0}, cam_y{"cam_y", 0}, cam_z{"cam_z", 0};
inline constexpr NumKey cam_yaw{"cam_yaw", 0}, cam_pitch{"cam_pitch", 0};
inline constexpr NumKey cam_zd{"cam_zd", 2};
inline constexpr NumKey cam_cy{"cam_cy", 1}, cam_sy{"cam_sy", 0};
inline constexpr NumKey cam_cp{"cam_cp", 1}, cam_sp{"cam_sp", 0};

// The viewport rectangle, its centre and the focal length (the height, at least 1).
inline constexpr NumKey vp_x{"vp_x", 0}, vp_y{"vp_y", 0}, vp_w{"vp_w", 800}, vp_h{"vp_h", 600};
inline constexpr NumKey vp_cx{"vp_cx", 400}, vp_cy{"vp_cy", 300};
inline constexpr NumKey vp_f{"vp_f", 600};

}  // namespace rt::keys
