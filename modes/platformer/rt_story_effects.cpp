// Popups (floating texts in the popup lists, drawn by the HUD) and the three named
// particle bursts: hearts, sparkles and dust. The bursts change nothing in the store.
#include <string_view>

#include "modes/common/rt_lists.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace k = keys;

void sy_popup(double x, double y, std::string_view text, double colour) {
    lists::push(k::pp_x, x);
    lists::push(k::pp_y, y);
    lists::push(k::pp_t, 0);
    rt::list_push(k::pp_txt, rt::text(text));
    lists::push(k::pp_c, colour);
}

void sy_hearts(double x, double y, double count) {
    rt::plat_pfx_burst({x, y, -0.3, count, 3.5, 0.9, 0.55, 0.1, rt::c_rgb(255, 150, 190), rt::c_rgb(255, 230, 240), 0,
                        -0.4, 0, -2.5, 0});
}

// The sparkle's shape values are this mode's choice; a quick, light burst.
void sy_stars(double x, double y, double count, double colour) {
    rt::plat_pfx_burst({x, y, -0.3, count, 4.5, 0.6, 0.35, 0.1, colour, rt::c_rgb(255, 255, 255), 0, -0.2, 0, -1.5, 0});
}

// A slow puff that rises a little, in the flutter puffs' two colours.
void sy_dust(double x, double y) {
    rt::plat_pfx_burst({x, y, -0.2, 10, 2.5, 0.5, 0.45, 0.6, rt::c_rgb(255, 250, 235), rt::c_rgb(240, 228, 210), 0,
                        -0.3, 0, -0.6, 0});
}

}  // namespace modes
