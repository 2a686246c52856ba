#pragma once
// The wire markers of the node kinds without a shape of their own: camera, light,
// spawn, sound (audio, music, midi) and actor nodes. Every line is a near-clipped wire
// line in world units, drawn in a fixed order and number (22, 146, 22, 52 and 85), with
// the camera the caller read once.
#include "rt/rt_cam.h"

namespace rt {

// A viewing pyramid 1.6 deep with an up triangle, and a body box turned by the yaw only.
void sw_camera_gizmo(const CamView& cam, double px, double py, double pz,
                    double yaw, double pitch, double colour, double alpha);
// A wire globe of radius 0.3, a faint range circle, eight horizontal and two vertical rays.
void sw_light_gizmo(const CamView& cam, double px, double py, double pz,
                    double range, double colour, double alpha);
// A pole with a pennant pointing along the yaw, a ground circle and a ground arrow.
void sw_spawn_gizmo(const CamView& cam, double px, double py, double pz,
                    double yaw, double colour, double alpha);
// A speaker box, an inner circle and an outer circle of radius max(0.8, radius).
void sw_audio_gizmo(const CamView& cam, double px, double py, double pz,
                    double radius, double colour, double alpha);
// A standing figure `height` tall on the foot point, facing along the yaw.
void sw_actor_gizmo(const CamView& cam, double px, double py, double pz,
                    double yaw, double height, double colour, double alpha);

}  // namespace rt
