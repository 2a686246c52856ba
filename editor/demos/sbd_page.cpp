// The frame of every picture-book page: the page start (fields, the platformer mode's
// option string, Pobi's start and the sun, the editor view) and the save.
#include <string>

#include "editor/demos/demo_scene.h"
#include "editor/demos/story.h"
#include "editor/import/import_nodes.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using rt::num;
using rt::text;

namespace editor {

void sbd_page_begin(std::string_view name, double n, std::string_view title, std::string_view lucky,
                    std::string_view beats, double bpm, double bg) {
    demo_scene_begin(name, "3d");
    std::string page = rt::display(num(n));
    rt::sc_set("bg", num(bg));
    rt::sc_set("amb", num(0.58));
    rt::sc_set("floor", num(0));
    rt::sc_set("music", text("assets/music/page" + page + ".wav"));
    // Page 3 gives "scenes/page4.vscene"; page 4 is the last, so it leads back to the page select.
    std::string next = n < 4 ? "scenes/page" + rt::display(num(n + 1)) + ".vscene" : "scenes/pages.vscene";
    // The values are joined in unescaped, so a ';' inside the title, the lucky fruit or the beats
    // path would read as the start of another entry.
    rt::sc_set("ex", text("mode=story;page=" + page + ";title=" + std::string(title) + ";lucky=" +
                          std::string(lucky) + ";goal=30;bpm=" + rt::display(num(bpm)) + ";beats=" +
                          std::string(beats) + ";death=9;menu=scenes/pages.vscene;next=" + next +
                          ";shade=1;rim=0.1;rimcol=255,230,240"));
    double start = rt::nd_add(text("spawn"), text("Pobi start"), 0);
    // One unit above the surface y = 0. The four pages lay their first ground from x = -6 to at
    // least 14 at that height, so the start point has ground under it.
    nd_set_each(start, {{"px", num(2)}, {"py", num(-1)}, {"tag", text("player")}});
    double sun = rt::nd_add(text("light"), text("Sun"), 0);
    nd_set_each(sun, {{"px", num(20)}, {"py", num(-20)}, {"pz", num(-12)}, {"a", num(1.4)}, {"b", num(120)},
                      {"col", num(rt::c_rgb(255, 248, 236))}});
    demo_view(10, -2, 0, 0, 0.15, 22);
}

// n must be the number given to sbd_page_begin: the menus and the next= entries reach a page
// through this file name.
bool sbd_save(double n) {
    return demo_save("scenes/page" + rt::display(num(n)) + ".vscene");
}

}  // namespace editor
