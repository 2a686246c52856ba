// The ground grid and the axes gizmo.
#include <cmath>

#include "rt/rt_cam_wire.h"
#include "rt/theme.h"

namespace rt {

namespace {

// More lines than this across the grid is a step too small for its extent.
constexpr double max_grid_lines = 10000;

}  // namespace

double sw_grid(double n, double step, double height, double major, double minor) {
    // A step that is not a number, not above 0 or tiny against the extent would never
    // end the walk (or end it only after ages).
    if (!(std::isfinite(step) && step > 0 && 2 * n / step <= max_grid_lines)) return 0;
    CamView cam = CamView::read();
    double every_fifth = 5 * step;
    // d is accumulated, not recomputed from a line count: the rounding of the sums
    // decides which lines come out major.
    for (double d = -n; d <= n; d += step) {
        bool is_major = std::fabs(std::fmod(d, every_fifth)) < 0.001;
        double colour = is_major ? major : minor;
        double alpha = is_major ? 0.9 : 0.5;
        if (std::fabs(d) < 0.001) alpha = 0;  // the axis lines below take its place
        sw_seg(cam, {d, height, -n}, {d, height, n}, colour, alpha);
        sw_seg(cam, {-n, height, d}, {n, height, d}, colour, alpha);
    }
    sw_seg(cam, {-n, height, 0}, {n, height, 0}, theme::grid_axis_x, 0.8);
    sw_seg(cam, {0, height, -n}, {0, height, n}, theme::grid_axis_z, 0.8);
    return 0;
}

double sw_axes(double x, double y, double z, double size) {
    CamView cam = CamView::read();
    sw_seg(cam, {x, y, z}, {x + size, y, z}, theme::gizmo_x, 1);
    sw_seg(cam, {x, y, z}, {x, y - size, z}, theme::gizmo_y, 1);
    sw_seg(cam, {x, y, z}, {x, y, z + size}, theme::gizmo_z, 1);
    return 0;
}

}  // namespace rt
