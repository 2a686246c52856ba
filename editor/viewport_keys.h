#pragma once
// State keys of the 3-D viewport, its editor camera, picking, the move drag and the
// transform gizmo, with the defaults they are read with.
#include <string_view>

#include "rt/store.h"

namespace editor::vp {

using rt::NumKey;
using rt::TextKey;

// The editor camera: the target it orbits, yaw, pitch and distance.
inline constexpr NumKey ed_tx{"ed_tx", 0}, ed_ty{"ed_ty", 0}, ed_tz{"ed_tz", 0};
inline constexpr NumKey ed_yaw{"ed_yaw", 0.6}, ed_pitch{"ed_pitch", 0.42}, ed_dist{"ed_dist", 16};
inline constexpr NumKey orbit_speed{"orbit_speed", 1};
// The pose of the camera the last viewport frame looked through: six numbers.
inline constexpr TextKey ed_cam_pose{"ed_cam_pose"};
// Pointer travel of the current right-button drag.
inline constexpr NumKey v3_moved{"v3_moved", 0};

// View switches and settings.
inline constexpr NumKey view_grid{"view_grid", 1}, grid_step{"grid_step", 1}, view_solid{"view_solid", 1},
    view_campre{"view_campre", 0}, cut_preview{"cut_preview", 1}, snap_on{"snap_on", 1};
inline constexpr TextKey drop_path{"drop_path"};

// The floor hit under the pointer.
inline constexpr NumKey hit_ok{"hit_ok", 0}, hit_x{"hit_x", 0}, hit_y{"hit_y", 0}, hit_z{"hit_z", 0};

// The move drag: node id, plane height and grab offsets.
inline constexpr std::string_view v3_drag_id = "v3_drag_id";
inline constexpr NumKey v3_drag_y{"v3_drag_y", 0}, v3_ox{"v3_ox", 0}, v3_oz{"v3_oz", 0};

// The transform gizmo: the handle under the pointer, the grabbed handle and the
// press values (gz_v0: px py pz rx ry rz sx sy sz; gz_dx: the three handle vectors).
inline constexpr TextKey gz_hover{"gz_hover"}, gz_axis{"gz_axis"};
inline constexpr std::string_view gz_id = "gz_id", gz_v0 = "gz_v0", gz_dx = "gz_dx";
inline constexpr NumKey gz_x0{"gz_x0", 0}, gz_y0{"gz_y0", 0};

// Widget ids of the viewport's drags.
inline constexpr std::string_view id_orbit = "v3_orbit", id_pan = "v3_pan", id_move = "v3_move",
                                  id_gizmo = "v3_gizmo";

}  // namespace editor::vp
