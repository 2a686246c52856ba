// The 75 vector icons of icon_draw, found by a chain of name tests in a fixed order.
// Each icon is a straight run of shape calls around the centre (x, y) with half-size
// h; bare numbers are pixels that do not scale.
#include <array>

#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace rt {

namespace {

// One signature for all icons lets the table hold plain function pointers. x and y are the centre,
// h the half side, s the full side and c the colour; a function leaves unnamed what it does not
// use, mostly s, which only the text-based icons need.
struct Icon {
    std::string_view name;
    void (*draw)(double x, double y, double h, double s, double c);
};

Raster& R() { return raster(); }

// ---- Media transport and chevrons ----
void play(double x, double y, double h, double, double c) {
    // The tip reaches 0.95h but the base only 0.55h, which puts the centroid at x - 0.05h, so the
    // triangle looks centred although its extents are not.
    g_tri_a(x - 0.55 * h, y - h, x - 0.55 * h, y + h, x + 0.95 * h, y, c, 1);
}
void pause(double x, double y, double h, double, double c) {
    // The bars cover -0.7h to -0.2h and 0.2h to 0.7h. At size 16 that is two 4-pixel bars with a
    // 3.2-pixel gap.
    R().rect(x - 0.7 * h, y - 0.85 * h, 0.5 * h, 1.7 * h, c, 1);
    g_rect(x + 0.2 * h, y - 0.85 * h, 0.5 * h, 1.7 * h, c);
}
void stop(double x, double y, double h, double, double c) {
    R().rrect(x - 0.8 * h, y - 0.8 * h, 1.6 * h, 1.6 * h, 2, c, 1);
}
void rec(double x, double y, double h, double, double c) { R().disc(x, y, 0.85 * h, c, 1); }
void loop(double x, double y, double h, double, double c) {
    // The sides stop a pixel or two short to leave room for the heads. The top head points right
    // and the bottom one left, so the loop runs clockwise. Heads are 5 by 6 pixels at every size,
    // and their tips pass the nominal square by one pixel.
    R().line(x - h + 2, y - 0.55 * h, x + h - 1, y - 0.55 * h, c, 1);
    g_line(x + h - 1, y - 0.55 * h, x + h - 1, y + 0.55 * h - 1, c);
    g_line(x - h + 1, y + 0.55 * h, x + h - 2, y + 0.55 * h, c);
    g_line(x - h + 1, y - 0.55 * h + 1, x - h + 1, y + 0.55 * h, c);
    g_tri(x + h - 4, y - 0.55 * h - 3, x + h - 4, y - 0.55 * h + 3, x + h + 1, y - 0.55 * h, c);
    g_tri(x - h + 4, y + 0.55 * h - 3, x - h + 4, y + 0.55 * h + 3, x - h - 1, y + 0.55 * h, c);
}
void skip_start(double x, double y, double h, double, double c) {
    // The bar keeps its 1.5 pixels while the rest scales, so the gap to the tip is 0.3h - 1.5: 0.9
    // pixels at size 16, and none at size 10.
    R().rect(x - 0.8 * h, y - 0.7 * h, 1.5, 1.4 * h, c, 1);
    g_tri(x + 0.7 * h, y - 0.7 * h, x + 0.7 * h, y + 0.7 * h, x - 0.5 * h, y, c);
}
void skip_end(double x, double y, double h, double, double c) {
    // Here the bar grows away from the tip, so the gap is a plain 0.15h. The two skip icons are
    // exact mirror images only at size 20, where h is 10 and both gaps are 1.5.
    R().rect(x + 0.65 * h, y - 0.7 * h, 1.5, 1.4 * h, c, 1);
    g_tri(x - 0.7 * h, y - 0.7 * h, x - 0.7 * h, y + 0.7 * h, x + 0.5 * h, y, c);
}
void chev_r(double x, double y, double h, double, double c) {
    // The four chevrons are this one triangle turned or mirrored: base half-width 0.65h, base 0.4h
    // behind the centre, tip 0.55h ahead. Change them together, or a fold arrow will shift as it
    // turns.
    g_tri_a(x - 0.4 * h, y - 0.65 * h, x - 0.4 * h, y + 0.65 * h, x + 0.55 * h, y, c, 1);
}
void chev_l(double x, double y, double h, double, double c) {
    g_tri_a(x + 0.4 * h, y - 0.65 * h, x + 0.4 * h, y + 0.65 * h, x - 0.55 * h, y, c, 1);
}
void chev_d(double x, double y, double h, double, double c) {
    g_tri_a(x - 0.65 * h, y - 0.4 * h, x + 0.65 * h, y - 0.4 * h, x, y + 0.55 * h, c, 1);
}
void chev_u(double x, double y, double h, double, double c) {
    g_tri_a(x - 0.65 * h, y + 0.4 * h, x + 0.65 * h, y + 0.4 * h, x, y - 0.55 * h, c, 1);
}

// ---- Editing and files ----
void plus(double x, double y, double h, double, double c) {
    // The stroke covers y - 0.5 to y + 1. minus uses the same row and length, so swapping the two
    // icons moves nothing but the upright.
    R().rect(x - 0.8 * h, y - 0.5, 1.6 * h, 1.5, c, 1);
    g_rect(x - 0.5, y - 0.8 * h, 1.5, 1.6 * h, c);
}
void minus(double x, double y, double h, double, double c) { g_rect(x - 0.8 * h, y - 0.5, 1.6 * h, 1.5, c); }
void cross(double x, double y, double h, double, double c) {
    g_line(x - 0.7 * h, y - 0.7 * h, x + 0.7 * h, y + 0.7 * h, c);
    g_line(x - 0.7 * h, y + 0.7 * h, x + 0.7 * h, y - 0.7 * h, c);
    // The second pair repeats the first one pixel to the right, which thickens the diagonals.
    g_line(x - 0.7 * h + 1, y - 0.7 * h, x + 0.7 * h + 1, y + 0.7 * h, c);
    g_line(x - 0.7 * h + 1, y + 0.7 * h, x + 0.7 * h + 1, y - 0.7 * h, c);
}
void trash(double x, double y, double h, double, double c) {
    g_frame(x - 0.6 * h, y - 0.4 * h, 1.2 * h, 1.35 * h, c);
    // The lid is 1.5 pixels thick at every size. At size 16 it ends at y - 3.3, just above the
    // body's top at y - 3.2; at smaller sizes the two overlap.
    g_rect(x - 0.85 * h, y - 0.6 * h, 1.7 * h, 1.5, c);
    g_rect(x - 0.25 * h, y - 0.95 * h, 0.5 * h, 1.5, c);
    g_rect(x - 0.2 * h, y - 0.15 * h, 1, 0.8 * h, c);
    g_rect(x + 0.15 * h, y - 0.15 * h, 1, 0.8 * h, c);
}
void folder(double x, double y, double h, double, double c) {
    // The tab reaches 0.15h into the body, so no gap shows between them. folder_open keeps the
    // same measures and only outlines the body, so the icon does not jump when a folder opens.
    g_rrect(x - 0.95 * h, y - 0.55 * h, 1.9 * h, 1.35 * h, 2, c);
    g_rect(x - 0.95 * h, y - 0.8 * h, 0.85 * h, 0.4 * h, c);
}
void folder_open(double x, double y, double h, double, double c) {
    g_rframe(x - 0.95 * h, y - 0.55 * h, 1.9 * h, 1.35 * h, 2, c);
    g_rect(x - 0.95 * h, y - 0.8 * h, 0.85 * h, 0.4 * h, c);
}
void file(double x, double y, double h, double, double c) {
    g_rrect(x - 0.65 * h, y - 0.9 * h, 1.3 * h, 1.8 * h, 2, c);
}
void save(double x, double y, double h, double, double c) {
    g_rframe(x - 0.85 * h, y - 0.85 * h, 1.7 * h, 1.7 * h, 2, c);
    g_rect(x - 0.45 * h, y - 0.85 * h, 0.9 * h, 0.55 * h, c);
    // Ends at y + 0.85h, flush with the bottom of the outer frame.
    g_frame(x - 0.5 * h, y + 0.05 * h, h, 0.8 * h, c);
}
void undo(double x, double y, double h, double, double c) {
    // The shaft starts inside the arrowhead, so the two join without a gap. redo is the same set
    // of points with the sign of every x offset flipped; keep the pair in step.
    g_line(x - 0.7 * h, y - 0.1 * h, x + 0.2 * h, y - 0.1 * h, c);
    g_line(x + 0.2 * h, y - 0.1 * h, x + 0.8 * h, y + 0.35 * h, c);
    g_line(x + 0.8 * h, y + 0.35 * h, x + 0.8 * h, y + 0.6 * h, c);
    g_tri(x - 0.95 * h, y - 0.1 * h, x - 0.35 * h, y - 0.6 * h, x - 0.35 * h, y + 0.4 * h, c);
}
void redo(double x, double y, double h, double, double c) {
    g_line(x + 0.7 * h, y - 0.1 * h, x - 0.2 * h, y - 0.1 * h, c);
    g_line(x - 0.2 * h, y - 0.1 * h, x - 0.8 * h, y + 0.35 * h, c);
    g_line(x - 0.8 * h, y + 0.35 * h, x - 0.8 * h, y + 0.6 * h, c);
    g_tri(x + 0.95 * h, y - 0.1 * h, x + 0.35 * h, y - 0.6 * h, x + 0.35 * h, y + 0.4 * h, c);
}

// ---- View ----
void eye_outline(double x, double y, double h, double c) {
    // A rhombus 2h wide and 1.1h high. eye and eye_off both build on it, so a visibility toggle
    // changes only what is drawn inside.
    g_line(x - h, y, x, y - 0.55 * h, c);
    g_line(x, y - 0.55 * h, x + h, y, c);
    g_line(x - h, y, x, y + 0.55 * h, c);
    g_line(x, y + 0.55 * h, x + h, y, c);
}
void eye(double x, double y, double h, double, double c) {
    eye_outline(x, y, h, c);
    g_disc(x, y, 0.28 * h, c);
}
void eye_off(double x, double y, double h, double, double c) {
    eye_outline(x, y, h, c);
    g_line(x - 0.8 * h, y + 0.8 * h, x + 0.8 * h, y - 0.8 * h, c);
}
void lock(double x, double y, double h, double, double c) {
    g_rect(x - 0.6 * h, y - 0.1 * h, 1.2 * h, 0.95 * h, c);
    // The ring spans y - 0.8h to y and the body starts at y - 0.1h, so the bottom of the ring
    // sinks into the body and only the shackle shows.
    g_ring(x, y - 0.4 * h, 0.4 * h, c);
}
void layers(double x, double y, double h, double, double c) {
    // Two triangles share the edge at y - 0.3h and make one filled rhombus. The lines below repeat
    // its lower edges moved down by 0.4h, which reads as a second sheet underneath.
    g_tri(x, y - 0.85 * h, x + h, y - 0.3 * h, x - h, y - 0.3 * h, c);
    g_tri(x + h, y - 0.3 * h, x, y + 0.25 * h, x - h, y - 0.3 * h, c);
    g_line(x - h, y + 0.1 * h, x, y + 0.65 * h, c);
    g_line(x, y + 0.65 * h, x + h, y + 0.1 * h, c);
}
void copy(double x, double y, double h, double, double c) {
    // The sheets are 0.5h apart both ways. Both are bare frames, so their lines show through each
    // other and the drawing order does not matter.
    g_frame(x - 0.3 * h, y - 0.3 * h, 1.1 * h, 1.2 * h, c);
    g_frame(x - 0.8 * h, y - 0.8 * h, 1.1 * h, 1.2 * h, c);
}
void edit(double x, double y, double h, double, double c) {
    g_line(x - 0.8 * h, y + 0.8 * h, x + 0.6 * h, y - 0.6 * h, c);
    g_line(x - 0.8 * h, y + 0.8 * h, x - 0.4 * h, y + 0.8 * h, c);
    g_line(x - 0.8 * h, y + 0.8 * h, x - 0.8 * h, y + 0.4 * h, c);
    g_line(x + 0.6 * h, y - 0.6 * h, x + 0.9 * h, y - 0.3 * h, c);
}
void arrow_up(double x, double y, double h, double, double c) {
    g_tri(x - 0.7 * h, y + 0.3 * h, x + 0.7 * h, y + 0.3 * h, x, y - 0.6 * h, c);
}
void arrow_down(double x, double y, double h, double, double c) {
    g_tri(x - 0.7 * h, y - 0.3 * h, x + 0.7 * h, y - 0.3 * h, x, y + 0.6 * h, c);
}

// ---- Transform tools ----
void select(double x, double y, double h, double, double c) {
    g_tri(x - 0.6 * h, y - 0.8 * h, x - 0.6 * h, y + 0.5 * h, x + 0.55 * h, y + 0.1 * h, c);
}
void move(double x, double y, double h, double, double c) {
    // The shafts run the full width and height, and each head covers the last 0.45h. The tips land
    // exactly on the edge of the nominal square.
    g_line(x - h, y, x + h, y, c);
    g_line(x, y - h, x, y + h, c);
    g_tri(x - h, y, x - 0.55 * h, y - 0.3 * h, x - 0.55 * h, y + 0.3 * h, c);
    g_tri(x + h, y, x + 0.55 * h, y - 0.3 * h, x + 0.55 * h, y + 0.3 * h, c);
    g_tri(x, y - h, x - 0.3 * h, y - 0.55 * h, x + 0.3 * h, y - 0.55 * h, c);
    g_tri(x, y + h, x - 0.3 * h, y + 0.55 * h, x + 0.3 * h, y + 0.55 * h, c);
}
void rotate(double x, double y, double h, double, double c) {
    g_ring(x, y, 0.75 * h, c);
    g_tri(x + 0.35 * h, y - h, x + h, y - 0.3 * h, x + 0.05 * h, y - 0.3 * h, c);
}
void scale(double x, double y, double h, double, double c) {
    g_frame(x - 0.9 * h, y - 0.1 * h, h, h, c);
    g_line(x - 0.2 * h, y + 0.2 * h, x + 0.85 * h, y - 0.85 * h, c);
    g_tri(x + 0.9 * h, y - 0.9 * h, x + 0.9 * h, y - 0.3 * h, x + 0.3 * h, y - 0.9 * h, c);
}
void bars(double x, double y, double h, double, double c) {
    g_rect(x - 0.8 * h, y - 0.6 * h, 1.6 * h, 1.5, c);
    g_rect(x - 0.8 * h, y - 0.5, 1.6 * h, 1.5, c);
    g_rect(x - 0.8 * h, y + 0.55 * h, 1.6 * h, 1.5, c);
}
void note(double x, double y, double h, double, double c) {
    g_disc(x - 0.4 * h, y + 0.55 * h, 0.4 * h, c);
    g_rect(x - 0.05 * h, y - 0.8 * h, 1.5, 1.4 * h, c);
    g_rect(x - 0.05 * h, y - 0.8 * h, 0.8 * h, 2, c);
}
void gear(double x, double y, double h, double, double c) {
    R().ring(x, y, 0.55 * h, c, 1);
    R().ring(x, y, 0.9 * h, c, 1);
    g_disc(x, y, 0.18 * h, c);
}
void info(double x, double y, double h, double, double c) {
    // A corner radius of 0.9h is half the 1.8h side, so the rounded frame closes into a circle.
    // Change the side and the radius together.
    g_rframe(x - 0.9 * h, y - 0.9 * h, 1.8 * h, 1.8 * h, 0.9 * h, c);
    g_rect(x - 0.5, y - 0.1 * h, 1.5, 0.7 * h, c);
    // The dot sits 0.4h above the stem but is 1.5 pixels high, so the gap is 1.7 pixels at size 16
    // and shrinks faster than the icon does.
    g_rect(x - 0.5, y - 0.5 * h, 1.5, 1.5, c);
}
void help(double x, double y, double h, double s, double c) {
    g_rframe(x - 0.9 * h, y - 0.9 * h, 1.8 * h, 1.8 * h, 0.9 * h, c);
    // The text size comes from the full side: 12.8 for an icon of size 16. The upward shift is in
    // h, so the mark keeps its place in the circle at other sizes.
    g_text_c(x, y - 0.55 * h, 0.8 * s, c, "?");
}
void refresh(double x, double y, double h, double, double c) {
    R().ring(x, y, 0.7 * h, c, 1);
    g_tri(x + 0.4 * h, y - 0.95 * h, x + 0.95 * h, y - 0.25 * h, x + 0.05 * h, y - 0.25 * h, c);
}

// ---- Scene objects ----
void cube(double x, double y, double h, double, double c) {
    // Nine edges: four for the top face, three uprights, two along the bottom. The three hidden
    // edges are left out. The top face's near corner is at y + 0.2h, where the middle upright
    // starts.
    g_line(x - 0.8 * h, y - 0.3 * h, x, y - 0.8 * h, c);
    g_line(x, y - 0.8 * h, x + 0.8 * h, y - 0.3 * h, c);
    g_line(x + 0.8 * h, y - 0.3 * h, x, y + 0.2 * h, c);
    g_line(x, y + 0.2 * h, x - 0.8 * h, y - 0.3 * h, c);
    g_line(x - 0.8 * h, y - 0.3 * h, x - 0.8 * h, y + 0.5 * h, c);
    g_line(x + 0.8 * h, y - 0.3 * h, x + 0.8 * h, y + 0.5 * h, c);
    g_line(x, y + 0.2 * h, x, y + 0.95 * h, c);
    g_line(x - 0.8 * h, y + 0.5 * h, x, y + 0.95 * h, c);
    g_line(x, y + 0.95 * h, x + 0.8 * h, y + 0.5 * h, c);
}
void sphere(double x, double y, double h, double, double c) {
    g_ring(x, y, 0.85 * h, c);
    // Only the middle line meets the ring. The other two stop at 0.55h although the circle is
    // about 0.72h wide there, which suggests a curve.
    g_line(x - 0.85 * h, y, x + 0.85 * h, y, c);
    g_line(x - 0.55 * h, y - 0.45 * h, x + 0.55 * h, y - 0.45 * h, c);
    g_line(x - 0.55 * h, y + 0.45 * h, x + 0.55 * h, y + 0.45 * h, c);
}
void camera(double x, double y, double h, double, double c) {
    g_rframe(x - 0.9 * h, y - 0.5 * h, 1.3 * h, h, 2, c);
    g_tri(x + 0.4 * h, y, x + 0.95 * h, y - 0.5 * h, x + 0.95 * h, y + 0.5 * h, c);
    g_disc(x - 0.25 * h, y, 0.2 * h, c);
}
void light(double x, double y, double h, double, double c) {
    // The bulb is raised by 0.15h to make room for the two base plates. Rays go left, right and up
    // only, since the base takes the lower side.
    g_ring(x, y - 0.15 * h, 0.5 * h, c);
    g_rect(x - 0.25 * h, y + 0.45 * h, 0.5 * h, 0.2 * h, c);
    g_rect(x - 0.2 * h, y + 0.75 * h, 0.4 * h, 0.15 * h, c);
    g_line(x - 0.9 * h, y - 0.15 * h, x - 0.7 * h, y - 0.15 * h, c);
    g_line(x + 0.7 * h, y - 0.15 * h, x + 0.9 * h, y - 0.15 * h, c);
    g_line(x, y - 0.95 * h, x, y - 0.8 * h, c);
}
void actor(double x, double y, double h, double, double c) {
    g_disc(x, y - 0.6 * h, 0.3 * h, c);
    g_line(x, y - 0.3 * h, x, y + 0.3 * h, c);
    g_line(x - 0.6 * h, y - 0.1 * h, x + 0.6 * h, y - 0.1 * h, c);
    g_line(x, y + 0.3 * h, x - 0.5 * h, y + 0.9 * h, c);
    g_line(x, y + 0.3 * h, x + 0.5 * h, y + 0.9 * h, c);
}
void spawn(double x, double y, double h, double, double c) {
    g_rect(x - 0.6 * h, y - 0.9 * h, 1.5, 1.8 * h, c);
    g_tri(x - 0.5 * h, y - 0.9 * h, x + 0.7 * h, y - 0.45 * h, x - 0.5 * h, y, c);
}
void trigger(double x, double y, double h, double, double c) {
    g_frame(x - 0.85 * h, y - 0.85 * h, 1.7 * h, 1.7 * h, c);
    // The strokes stay 3 pixels apart, so a smaller icon gets fewer of them. ds_hatch resets the
    // raster clip to the logical one, so a narrower clip set with ds_clip_to does not outlast this
    // icon.
    ds_hatch(x - 0.8 * h, y - 0.8 * h, 1.6 * h, 1.6 * h, c, 45, 3, 0.6);
}
void audio(double x, double y, double h, double, double c) {
    // The triangle alone leaves the lower left open; the rectangle over it completes the speaker's
    // back. The three lines grow from 0.4h to 0.95h as they move away from it.
    g_tri(x - 0.9 * h, y - 0.35 * h, x - 0.2 * h, y - 0.8 * h, x - 0.2 * h, y + 0.8 * h, c);
    g_rect(x - 0.9 * h, y - 0.35 * h, 0.4 * h, 0.7 * h, c);
    g_line(x + 0.15 * h, y - 0.4 * h, x + 0.15 * h, y + 0.4 * h, c);
    g_line(x + 0.5 * h, y - 0.7 * h, x + 0.5 * h, y + 0.7 * h, c);
    g_line(x + 0.85 * h, y - 0.95 * h, x + 0.85 * h, y + 0.95 * h, c);
}
void midi(double x, double y, double h, double, double c) {
    g_frame(x - 0.9 * h, y - 0.6 * h, 1.8 * h, 1.2 * h, c);
    g_rect(x - 0.55 * h, y - 0.6 * h, 0.25 * h, 0.7 * h, c);
    g_rect(x - 0.12 * h, y - 0.6 * h, 0.25 * h, 0.7 * h, c);
    g_rect(x + 0.3 * h, y - 0.6 * h, 0.25 * h, 0.7 * h, c);
}
void script(double x, double y, double, double s, double c) { g_text_c(x, y - 0.42 * s, 0.95 * s, c, "{}"); }
// The 1.8h by 1.4h box shared by scene, film, image, window and terminal. Their inner shapes are
// measured against it, so a change here needs all five checked.
void picture_frame(double x, double y, double h, double c) { g_frame(x - 0.9 * h, y - 0.7 * h, 1.8 * h, 1.4 * h, c); }
void scene(double x, double y, double h, double, double c) {
    picture_frame(x, y, h, c);
    g_line(x - 0.9 * h, y + 0.3 * h, x - 0.2 * h, y - 0.3 * h, c);
    g_line(x - 0.2 * h, y - 0.3 * h, x + 0.3 * h, y + 0.2 * h, c);
    g_line(x + 0.3 * h, y + 0.2 * h, x + 0.9 * h, y - 0.2 * h, c);
    g_disc(x + 0.4 * h, y - 0.35 * h, 0.15 * h, c);
}
void film(double x, double y, double h, double, double c) {
    picture_frame(x, y, h, c);
    // The strips end flush with the frame at 0.7h above and below. The triangle between them keeps
    // 0.1h clear of each.
    g_rect(x - 0.9 * h, y - 0.7 * h, 1.8 * h, 0.25 * h, c);
    g_rect(x - 0.9 * h, y + 0.45 * h, 1.8 * h, 0.25 * h, c);
    g_tri(x - 0.25 * h, y - 0.35 * h, x - 0.25 * h, y + 0.35 * h, x + 0.4 * h, y, c);
}

// ---- Second set: time, keys, 2-D nodes, build and export targets ----
void clock(double x, double y, double h, double, double c) {
    g_ring(x, y, 0.85 * h, c);
    g_line(x, y, x, y - 0.55 * h, c);
    g_line(x, y, x + 0.4 * h, y + 0.2 * h, c);
}
void key(double x, double y, double h, double, double c) { g_diamond(x, y, 0.75 * h, c); }
void key_off(double x, double y, double h, double, double c) {
    // The outline twin of key, built from the same 0.75h, so a filled and an empty key mark match
    // in size.
    g_line(x - 0.75 * h, y, x, y - 0.75 * h, c);
    g_line(x, y - 0.75 * h, x + 0.75 * h, y, c);
    g_line(x + 0.75 * h, y, x, y + 0.75 * h, c);
    g_line(x, y + 0.75 * h, x - 0.75 * h, y, c);
}
void image(double x, double y, double h, double, double c) {
    picture_frame(x, y, h, c);
    g_tri(x - 0.7 * h, y + 0.5 * h, x - 0.1 * h, y - 0.3 * h, x + 0.4 * h, y + 0.5 * h, c);
    g_disc(x + 0.45 * h, y - 0.3 * h, 0.18 * h, c);
}
void text_icon(double x, double y, double h, double, double c) {
    g_rect(x - 0.8 * h, y - 0.8 * h, 1.6 * h, 1.5, c);
    // Half of 1.5 on each side centres the stem on x, unlike the strokes of plus, which lean half
    // a pixel over.
    g_rect(x - 0.75, y - 0.8 * h, 1.5, 1.6 * h, c);
    g_rect(x - 0.3 * h, y + 0.7 * h, 0.6 * h, 1.5, c);
}
void panel(double x, double y, double h, double, double c) {
    g_rframe(x - 0.9 * h, y - 0.7 * h, 1.8 * h, 1.4 * h, 2, c);
    g_rect(x - 0.9 * h, y - 0.7 * h, 1.8 * h, 0.35 * h, c);
}
void button(double x, double y, double h, double, double c) { g_rrect(x - 0.9 * h, y - 0.5 * h, 1.8 * h, h, 3, c); }
void bar(double x, double y, double h, double, double c) {
    g_frame(x - 0.9 * h, y - 0.35 * h, 1.8 * h, 0.7 * h, c);
    // The fill is 1.1h of 1.8h, about 61 percent. It is a fixed picture and shows no real value.
    g_rect(x - 0.9 * h, y - 0.35 * h, 1.1 * h, 0.7 * h, c);
}
void grid(double x, double y, double h, double, double c) {
    g_frame(x - 0.85 * h, y - 0.85 * h, 1.7 * h, 1.7 * h, c);
    g_line(x - 0.85 * h, y, x + 0.85 * h, y, c);
    g_line(x, y - 0.85 * h, x, y + 0.85 * h, c);
}
void axes(double x, double y, double h, double, double c) {
    g_line(x - 0.2 * h, y + 0.5 * h, x + 0.9 * h, y + 0.5 * h, c);
    g_line(x - 0.2 * h, y + 0.5 * h, x - 0.2 * h, y - 0.9 * h, c);
    g_line(x - 0.2 * h, y + 0.5 * h, x - 0.9 * h, y + 0.95 * h, c);
}
void build(double x, double y, double h, double, double c) {
    g_line(x - 0.9 * h, y + 0.8 * h, x - 0.1 * h, y, c);
    g_line(x - 0.7 * h, y + 0.95 * h, x + 0.1 * h, y + 0.15 * h, c);
    g_ring(x + 0.4 * h, y - 0.4 * h, 0.5 * h, c);
    // Drawn after the ring and centred in it. Its corners reach 0.35h from the ring's centre,
    // inside the 0.5h radius. It is painted in the theme background, so on another backdrop it
    // shows as a square.
    g_rect(x + 0.15 * h, y - 0.65 * h, 0.5 * h, 0.5 * h, theme::background);
}
void chip(double x, double y, double h, double, double c) {
    g_frame(x - 0.6 * h, y - 0.6 * h, 1.2 * h, 1.2 * h, c);
    g_rect(x - 0.3 * h, y - 0.3 * h, 0.6 * h, 0.6 * h, c);
    // Two pins per side at 0.3h from the middle. Each starts on the body's edge at 0.6h, so
    // resizing the body means moving all eight.
    g_line(x - 0.95 * h, y - 0.3 * h, x - 0.6 * h, y - 0.3 * h, c);
    g_line(x - 0.95 * h, y + 0.3 * h, x - 0.6 * h, y + 0.3 * h, c);
    g_line(x + 0.6 * h, y - 0.3 * h, x + 0.95 * h, y - 0.3 * h, c);
    g_line(x + 0.6 * h, y + 0.3 * h, x + 0.95 * h, y + 0.3 * h, c);
    g_line(x - 0.3 * h, y - 0.95 * h, x - 0.3 * h, y - 0.6 * h, c);
    g_line(x + 0.3 * h, y - 0.95 * h, x + 0.3 * h, y - 0.6 * h, c);
    g_line(x - 0.3 * h, y + 0.6 * h, x - 0.3 * h, y + 0.95 * h, c);
    g_line(x + 0.3 * h, y + 0.6 * h, x + 0.3 * h, y + 0.95 * h, c);
}
void window(double x, double y, double h, double, double c) {
    picture_frame(x, y, h, c);
    g_rect(x - 0.9 * h, y - 0.7 * h, 1.8 * h, 0.3 * h, c);
}
void globe(double x, double y, double h, double, double c) {
    g_ring(x, y, 0.85 * h, c);
    g_line(x - 0.85 * h, y, x + 0.85 * h, y, c);
    g_line(x, y - 0.85 * h, x, y + 0.85 * h, c);
    // The ring's half-chord at 0.4h is the root of 0.85² - 0.4², exactly 0.75 of h, so these lines
    // end right on the circle. A new radius or offset needs the length worked out again.
    g_line(x - 0.4 * h, y - 0.75 * h, x - 0.4 * h, y + 0.75 * h, c);
    g_line(x + 0.4 * h, y - 0.75 * h, x + 0.4 * h, y + 0.75 * h, c);
}
void net(double x, double y, double h, double, double c) {
    g_disc(x - 0.7 * h, y + 0.6 * h, 0.25 * h, c);
    g_disc(x + 0.7 * h, y + 0.6 * h, 0.25 * h, c);
    g_disc(x, y - 0.7 * h, 0.25 * h, c);
    // Links run from centre to centre. Being the same colour as the discs, their ends disappear
    // inside them.
    g_line(x - 0.7 * h, y + 0.6 * h, x, y - 0.7 * h, c);
    g_line(x + 0.7 * h, y + 0.6 * h, x, y - 0.7 * h, c);
    g_line(x - 0.7 * h, y + 0.6 * h, x + 0.7 * h, y + 0.6 * h, c);
}
void brain(double x, double y, double h, double, double c) {
    g_ring(x - 0.3 * h, y, 0.55 * h, c);
    g_ring(x + 0.3 * h, y, 0.55 * h, c);
    // The rings cross about 0.46h above and below the centre, so a line of 0.5h each way just
    // passes both crossings.
    g_line(x, y - 0.5 * h, x, y + 0.5 * h, c);
}
void home(double x, double y, double h, double, double c) {
    g_tri(x - h, y, x + h, y, x, y - 0.9 * h, c);
    g_rect(x - 0.6 * h, y, 1.2 * h, 0.85 * h, c);
    // The door is cut out by painting the theme background, so it must come after the wall. It
    // ends at y + 0.85h, level with the wall's foot.
    g_rect(x - 0.15 * h, y + 0.3 * h, 0.3 * h, 0.55 * h, theme::background);
}
void up(double x, double y, double h, double, double c) {
    g_line(x, y + 0.8 * h, x, y - 0.6 * h, c);
    g_tri(x, y - 0.95 * h, x - 0.55 * h, y - 0.2 * h, x + 0.55 * h, y - 0.2 * h, c);
}
void search(double x, double y, double h, double, double c) {
    g_ring(x - 0.2 * h, y - 0.2 * h, 0.55 * h, c);
    // Starts about 0.57h from the lens centre, just outside its 0.55h ring, so the handle touches
    // the lens without entering it.
    g_line(x + 0.2 * h, y + 0.2 * h, x + 0.85 * h, y + 0.85 * h, c);
}
void dot(double x, double y, double h, double, double c) { g_disc(x, y, 0.4 * h, c); }
void check(double x, double y, double h, double, double c) {
    g_line(x - 0.7 * h, y, x - 0.2 * h, y + 0.55 * h, c);
    g_line(x - 0.2 * h, y + 0.55 * h, x + 0.8 * h, y - 0.6 * h, c);
}
void box2d(double x, double y, double h, double, double c) { g_frame(x - 0.85 * h, y - 0.6 * h, 1.7 * h, 1.2 * h, c); }
void orbit(double x, double y, double h, double, double c) {
    g_disc(x, y, 0.3 * h, c);
    g_ring(x, y, 0.9 * h, c);
    // Centred on the ring, so it reaches x + 1.1h, past the nominal square: one pixel over at size
    // 20.
    g_disc(x + 0.9 * h, y, 0.2 * h, c);
}
void terminal(double x, double y, double h, double, double c) {
    picture_frame(x, y, h, c);
    g_line(x - 0.6 * h, y - 0.3 * h, x - 0.2 * h, y, c);
    g_line(x - 0.2 * h, y, x - 0.6 * h, y + 0.3 * h, c);
    g_line(x, y + 0.3 * h, x + 0.5 * h, y + 0.3 * h, c);
}

// The chain, in test order: the first equal name draws.
constexpr Icon kIcons[] = {
    {"play", play}, {"pause", pause}, {"stop", stop}, {"rec", rec}, {"loop", loop},
    {"skip_start", skip_start}, {"skip_end", skip_end}, {"chev_r", chev_r}, {"chev_l", chev_l},
    {"chev_d", chev_d}, {"chev_u", chev_u}, {"plus", plus}, {"minus", minus}, {"x", cross},
    {"trash", trash}, {"folder", folder}, {"folder_open", folder_open}, {"file", file},
    {"save", save}, {"undo", undo}, {"redo", redo}, {"eye", eye}, {"eye_off", eye_off},
    {"lock", lock}, {"layers", layers}, {"copy", copy}, {"edit", edit}, {"arrow_up", arrow_up},
    {"arrow_down", arrow_down}, {"select", select}, {"move", move}, {"rotate", rotate},
    {"scale", scale}, {"bars", bars}, {"note", note}, {"gear", gear}, {"info", info},
    {"help", help}, {"refresh", refresh}, {"cube", cube}, {"sphere", sphere}, {"camera", camera},
    {"light", light}, {"actor", actor}, {"spawn", spawn}, {"trigger", trigger}, {"audio", audio},
    {"midi", midi}, {"script", script}, {"scene", scene}, {"film", film},
    {"clock", clock}, {"key", key}, {"key_off", key_off}, {"image", image}, {"text", text_icon},
    {"panel", panel}, {"button", button}, {"bar", bar}, {"grid", grid}, {"axes", axes},
    {"build", build}, {"chip", chip}, {"window", window}, {"globe", globe}, {"net", net},
    {"brain", brain}, {"home", home}, {"up", up}, {"search", search}, {"dot", dot},
    {"check", check}, {"box2d", box2d}, {"orbit", orbit}, {"terminal", terminal},
};
// icon_names fills an array of this same size by index. Adding or removing an icon means changing
// both numbers, or the names would be cut short or read past the table.
static_assert(sizeof kIcons / sizeof kIcons[0] == 75);

// The nominal square leaves the logical clip: the icon is skipped whole.
bool clipped_out(double x, double y, double h) {
    // Negated so that anything not above 0.5 counts as no clip.
    if (!(get(keys::clip_on) > 0.5)) return false;
    // Edges that just touch are kept. An icon at x = 100 of size 20 spans 90 to 110: it draws with
    // the right clip edge at 110 and is dropped at 109. Missing bounds fall back to 0 and 99999.
    // Parts drawn past the nominal square are not considered.
    return y - h < get(keys::clip_y0.name, 0) || y + h > get(keys::clip_y1.name, 99999) ||
           x - h < get(keys::clip_x0.name, 0) || x + h > get(keys::clip_x1.name, 99999);
}

}  // namespace

double icon_draw(std::string_view name, double x, double y, double size, double colour) {
    double h = size * 0.5;
    // Tested before the name search, so icons scrolled out of view cost only the bounds check.
    if (clipped_out(x, y, h)) return 0;
    for (const Icon& icon : kIcons)
        if (icon.name == name) {
            // Passes both the half and the full side, since the draw functions measure from
            // either. The result is 0 whether or not a name matched, so a caller cannot tell the
            // cases apart.
            icon.draw(x, y, h, size, colour);
            return 0;
        }
    return 0;
}

double icon_draw(const Value& name, double x, double y, double size, double colour) {
    if (!name.is_string()) return 0;
    return icon_draw(string_text(name), x, y, size, colour);
}

std::span<const std::string_view> icon_names() {
    // Built once, on the first call, and kept for the rest of the program, so the returned span
    // stays valid. The names follow the table's order because they are copied by index.
    static const auto names = [] {
        std::array<std::string_view, 75> n{};
        for (size_t i = 0; i < n.size(); i++) n[i] = kIcons[i].name;
        return n;
    }();
    return names;
}

}  // namespace rt
