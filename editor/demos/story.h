#pragma once
// The picture-book platformer demo "Pobi's Picture Book": its kit of page pieces, the
// page start and save, the four pages with their scenery, and the three menus. Every
// builder appends to the edited scene of the current namespace through nd_add; a
// builder of one node returns its row, a builder of several returns nothing.
//
// Pages run along x; y grows downward (a surface at y has what rests on it at smaller
// y); the play lane is z = 0 and the scenery stands at large positive z.
#include <string_view>
#include <vector>

namespace editor {

// ---- Kit -----------------------------------------------------------------------------
double sbd_box(std::string_view name, std::string_view tag, double x, double y, double z, double sx, double sy,
               double sz, double col);
double sbd_sphere(std::string_view name, std::string_view tag, double x, double y, double z, double sx, double sy,
                  double sz, double col);
// Ground from x0 to x1 with its surface at y: block, grass strip and stitch line, in
// the colours of the page palette keys.
void sbd_ground(double x0, double x1, double y);
// A cloud platform of width w centred on x: a slab and a puff every unit along it.
void sbd_cloud(double x, double y, double w);
double sbd_fruit(double x, double y, std::string_view kind);
// n fruit from x0 to x1, rising by h at the middle.
void sbd_arc(double x0, double x1, double y, double h, double n, std::string_view kind);
void sbd_row(double x, double y, double n, double dx, std::string_view kind);
double sbd_puff(double x, double y, std::string_view kind);
double sbd_eggblock(double x, double y);
// A spring standing on the surface y.
double sbd_spring(double x, double y);
// Scenery: each draws one rand value for its width.
double sbd_flower(double x, double y, double z, double col);
double sbd_tree(double x, double y, double z, double col);
double sbd_cloudface(double x, double y, double z, double col);
// Background hills from x0 while x < x1, the colours in turn; two rand values a hill.
// Without colours there are no hills.
void sbd_hills(double x0, double x1, const std::vector<double>& cols);

// ---- Page start and save ---------------------------------------------------------------
void sbd_page_begin(std::string_view name, double n, std::string_view title, std::string_view lucky,
                    std::string_view beats, double bpm, double bg);
// Saves the edited scene as "scenes/page<n>.vscene" under the project root.
bool sbd_save(double n);

// ---- Pages and menus -------------------------------------------------------------------
bool sbd_page1();
bool sbd_page2();
bool sbd_page3();
bool sbd_page4();
// Flowers on both sides of the lane, trees, cloud faces and hills of pages 1 and 4.
void sbd_meadow_deco(double accent);
void sbd_menu_begin(std::string_view name, std::string_view music);
double sbd_card(double x, double y, double w, double h, double col, double opacity, std::string_view anc);
double sbd_button(std::string_view text, std::string_view action, double x, double y, double w, double col,
                  std::string_view anc);
// Title, page select and page cleared; the result of the last save.
bool sbd_menus();

// The picture book's sound effects and music into the open project.
void sbd_install_audio();

}  // namespace editor
