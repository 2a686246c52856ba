// The stage kit of the breakout demo: the stage frame every stage shares, bricks by kind
// and row, and the save into the open project.
#include <cmath>
#include <string>

#include "editor/demos/agent_kit.h"
#include "editor/demos/breaker.h"
#include "editor/demos/demo_scene.h"
#include "editor/import/import_nodes.h"
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_tags.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

std::string num_text(double v) { return rt::display(num(v)); }

}  // namespace

// The same box as the agent's kit makes.
double bkd_box(std::string_view name, double px, double py, double pz, double sx, double sy, double sz, double col,
               std::string_view tag) {
    return ag_box(name, px, py, pz, sx, sy, sz, col, tag);
}

void bkd_stage_begin(std::string_view name, double n, std::string_view title, double speed) {
    demo_scene_begin(name, "3d");
    std::string stage = num_text(n);
    rt::sc_set("bg", num(rt::c_rgb(10, 6, 26)));
    rt::sc_set("amb", num(0.42));
    rt::sc_set("floor", num(0));
    rt::sc_set("music", text("assets/music/stage" + stage + ".wav"));
    std::string next = n < 5 ? "scenes/stage" + num_text(n + 1) + ".vscene" : "";
    rt::sc_set("ex", text("mode=brick;stage=" + stage + ";title=" + std::string(title) +
                          ";field=-7.2,7.2,19.2;speed=" + num_text(speed) + ";beats=assets/music/stage" + stage +
                          ".beats;next=" + next + ";shade=1;rim=0.16;rimcol=150,190,255"));
    // The loops step as written (x += 1.8), so tile positions carry the sums' rounding.
    for (double x = -6.3; x < 6.4; x += 1.8) {
        for (double z = -0.6; z < 19.0; z += 1.8) {
            double i = std::floor((x + 6.3) / 1.8 + 0.1), j = std::floor((z + 0.6) / 1.8 + 0.1);
            bool odd = std::fmod(i + j, 2) > 0.5;
            bkd_box("Floor", x, 0.08, z, 0.9, 0.08, 0.9, odd ? rt::c_rgb(26, 22, 60) : rt::c_rgb(20, 18, 48), "");
        }
    }
    bkd_box("Wall L", -7.5, -0.45, 8.85, 0.3, 0.45, 10.35, rt::c_rgb(70, 40, 110), "wall");
    bkd_box("Wall R", 7.5, -0.45, 8.85, 0.3, 0.45, 10.35, rt::c_rgb(40, 60, 120), "wall");
    bkd_box("Wall back", 0, -0.45, 19.5, 7.8, 0.45, 0.3, rt::c_rgb(60, 46, 120), "wall");
    bkd_box("Paddle", 0, -0.34, 0.6, 1.3, 0.32, 0.32, rt::c_rgb(230, 235, 255), modes::tags::paddle);
    demo_view(0, -0.5, 8.4, 0, 0.86, 17);
}

double bkd_brick(double col, double row, std::string_view kind, std::string_view extra) {
    double base = modes::bk_row_col(row), colour = base;
    if (kind == "tough") colour = modes::bk_dark(base, 0.62);
    else if (kind == "steel") colour = rt::c_rgb(150, 158, 178);
    else if (kind == "bomb") colour = rt::c_rgb(215, 45, 35);
    else if (kind == "crystal") colour = rt::c_rgb(140, 245, 255);
    else if (kind == "gold") colour = rt::c_rgb(255, 200, 50);
    // Appended piece by piece: "literal" + a temporary trips a false -Wrestrict in the cross gcc.
    std::string name = "Brick ";
    name.append(num_text(col)).append(",").append(num_text(row));
    double r = bkd_box(name, col * 1.8 - 6.3, -0.36, 17.8 - row * 0.95, 0.82, 0.36, 0.4, colour, modes::tags::brick);
    std::string ex = "t=";
    ex.append(kind).append(";row=").append(num_text(row));
    if (!extra.empty()) ex.append(";").append(extra);
    rt::nd_set(r, "ex", text(ex));
    return r;
}

bool bkd_save(double n) {
    return demo_save("scenes/stage" + num_text(n) + ".vscene");
}

}  // namespace editor
