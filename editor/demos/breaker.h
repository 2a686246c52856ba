#pragma once
// The breakout demo "Vesk Breaker": its stage kit, its five stages, its menu kit and
// menus, and its audio copier (which the picture book uses too). Every builder works
// on the edited scene of the current namespace and appends nodes through nd_add, so
// ids follow the order of building; "row" results are node rows, not ids.
#include <string_view>

#include "rt/value.h"

namespace editor {

// ---- Stage kit -------------------------------------------------------------------------
double bkd_box(std::string_view name, double px, double py, double pz, double sx, double sy, double sz, double col,
               std::string_view tag);
// A new stage n: fields, the option string of the breakout mode, 88 floor tiles, three
// walls, the paddle and the editor view.
void bkd_stage_begin(std::string_view name, double n, std::string_view title, double speed);
// One brick at column col of row `row`, coloured by kind and row; extra joins its options.
double bkd_brick(double col, double row, std::string_view kind, std::string_view extra);
// Saves the edited scene as "scenes/stage<n>.vscene" under the project root.
bool bkd_save(double n);

bool bkd_stage1();
bool bkd_stage2();
bool bkd_stage3();
bool bkd_stage4();
bool bkd_stage5();

// ---- Menu kit ------------------------------------------------------------------------
void bkd_menu_begin(std::string_view name, std::string_view music);
double bkd_label(std::string_view text, double x, double y, double w, double size, double col, std::string_view anc);
double bkd_button(std::string_view text, std::string_view action, double x, double y, double w, double col,
                  std::string_view anc);
double bkd_band(double y, double h, double alpha, std::string_view anc);
// Title, stage select, game over and victory; the result of the last save.
bool bkd_menus();

// ---- Audio ---------------------------------------------------------------------------
// Copies each file (not folder) of src whose lower-case extension is listed in exts into
// dst: a file the destination lacks, and ".beats" and ".txt" files always.
void bkd_copy_dir(std::string_view src, std::string_view dst, const rt::Value& exts);
// The breakout's sound effects and music into the open project.
void bkd_install_audio();

}  // namespace editor
