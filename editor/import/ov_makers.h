#pragma once
// Small makers the Orvane builders call: each appends one node to the open scene and
// sets its columns, or adds keyframes; none takes an undo step or marks the scene dirty.
#include <string_view>

#include "rt/value.h"

namespace editor {

// Each node maker returns the new node's row.
double ov_node(const rt::Value& kind, const rt::Value& name, double px, double py, double pz, double sx, double sy,
               double sz, const rt::Value& col);
double ov_model(std::string_view folder, std::string_view mesh, const rt::Value& name, double px, double py, double pz,
                double scale, double ry, const rt::Value& col);
double ov_swarm(const rt::Value& name, double px, double py, double pz, double a, double b, double c, double scale,
                double d, const rt::Value& col, const rt::Value& ex);
double ov_knot(const rt::Value& name, double px, double py, double pz, double a, double b, double c, double d,
               double scale);
double ov_light(const rt::Value& name, double px, double py, double pz, const rt::Value& col, double a, double b);
// A solid box at the scene root: its row.
double ov_wall(const rt::Value& name, double px, double py, double pz, double sx, double sy, double sz,
               const rt::Value& col);
// The five pieces of the palace model, all at one place; hue above 0 tints them.
void ov_palace_piece(std::string_view folder, double px, double py, double pz, double scale, double hue);
// The node circles (cx, cz) `turns` times between t0 and t1, bobbing around cy when bob > 0.
void ov_orbit_keys(double row, double cx, double cy, double cz, double radius, double bob, double t0, double t1,
                   double turns);
// ry from 0 at t 0 to turns full turns at t_end; the index of that second key.
double ov_spin_keys(double row, double t_end, double turns);
// The open scene's camera and the editor camera, so a saved scene keeps this view.
void ov_view(double x, double y, double z, double yaw, double pitch, double dist);

}  // namespace editor
