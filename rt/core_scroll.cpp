// Scroll areas: the vertical bar of a scrolled rectangle and a horizontal bar strip.
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace rt {

namespace {

// Needs m of 0 or more, which both callers ensure with max.
double clamp_offset(double s, double m) {
    if (s < 0) return 0;
    if (s > m) return m;
    return s;
}

// A press on the zone takes the pointer; on the thumb it keeps the grab point, beside
// it the thumb's centre jumps to the pointer.
void press_bar(const WidgetId& id, double p, double thumb_at, double thumb_len) {
    put(keys::active, id.value());
    bool on_thumb = p >= thumb_at && p <= thumb_at + thumb_len;
    // sb_grab is the distance from the thumb's start to the pointer. For a thumb at 40 of length
    // 30, a press at 50 stores 10 and a press at 200 stores 15.
    put(keys::sb_grab, on_thumb ? p - thumb_at : thumb_len * 0.5);
}

double thumb_colour(const WidgetId& id, bool hovered) {
    // The active test keeps the thumb lit while it is dragged with the pointer off the bar.
    return hovered || id.equals(u_active()) ? theme::thumb_hover : theme::thumb;
}

}  // namespace

double u_scroll_y(const WidgetId& id, double x, double y, double w, double h, double content_h,
                  double scroll) {
    double m = max(0, content_h - h);
    double s = clamp_offset(scroll, m);
    double wheel = u_scroll();
    // With Ctrl held the wheel is left unclaimed here, so other code can use it.
    if (m > 0 && u_hot(x, y, w, h) && wheel != 0 && !u_ctrl() && get(keys::wheel_used) < 0.5) {
        s = clamp_offset(s - wheel * 24, m);
        put(keys::wheel_used, 1);
    }
    if (!(m > 0)) return s;

    double bx = x + w - 10;
    // For h 200 and content 1000 the thumb is 40 long, its travel t is 160 and the largest offset
    // m is 800, so offset 400 puts it 80 down. The minimum of 1 for t keeps the drag's division
    // valid when the thumb fills the bar.
    double th = max(28, h * h / content_h);
    double t = max(1, h - th);
    double ty = y + t * (s / m);
    bool hb = u_hot(bx - 3, y, 14, h);
    if (hb && flag(keys::mp)) press_bar(id, get(keys::my), ty, th);
    if (id.equals(get_value(keys::active)) && flag(keys::md)) {
        // The inverse of the thumb's placement: in that example, a grab of 10 and a pointer 90
        // below y give (90 - 10) / 160, half of m, so 400.
        s = clampf((get(keys::my) - get(keys::sb_grab) - y) / t, 0, 1) * m;
        ty = y + t * (s / m);
        put(keys::bar_busy, 1);
    }
    if (hb) put(keys::bar_busy, 1);

    Raster& r = raster();
    r.rect(bx, y + 1, 8, h - 2, 0, 0.35);
    g_frame(bx, y + 1, 8, h - 2, theme::bar_outline);
    g_rrect(bx + 1, ty + 1, 6, th - 2, 3, thumb_colour(id, hb));
    return s;
}

double u_scroll_x(const WidgetId& id, double x, double y, double w, double view, double content,
                  double scroll) {
    double m = max(0, content - view);
    Raster& r = raster();
    if (!(m > 0)) {
        r.rect(x, y, w, 10, 0, 0.25);
        r.outline(x, y, w, 10, theme::bar_outline, 1);
        return 0;
    }
    double s = clamp_offset(scroll, m);
    double tw = max(28, w * view / content);
    double t = max(1, w - tw);
    double tx = x + t * (s / m);
    // The hit zone reaches two pixels above and below the drawn strip, which makes the thin bar
    // easier to catch.
    bool hb = u_hot(x, y - 2, w, 14);
    if (hb && u_pressed()) press_bar(id, get(keys::mx), tx, tw);
    if (id.equals(get_value(keys::active)) && flag(keys::md)) {
        s = clampf((get(keys::mx) - get(keys::sb_grab) - x) / t, 0, 1) * m;
        tx = x + t * (s / m);
        put(keys::bar_busy, 1);
    }
    if (hb) put(keys::bar_busy, 1);
    r.rect(x, y, w, 10, 0, 0.45);
    r.outline(x, y, w, 10, theme::bar_outline, 1);
    g_rrect(tx + 1, y + 1, tw - 2, 8, 3, thumb_colour(id, hb));
    return s;
}

}  // namespace rt
