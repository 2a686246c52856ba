// HUD layout: anchors, node rectangles inside their parents, the canvas fit and the
// visibility of a node's ancestors.
#include <vector>

#include "rt/rt_hud.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/value.h"

namespace rt {

namespace {

// Parent chains are followed this far; a longer (or looping) chain ends there.
constexpr int max_ancestors = 64;

struct Anchor {
    std::string_view code;
    double fx, fy;
};
constexpr Anchor kAnchors[] = {
    {"tl", 0, 0}, {"tc", 0.5, 0}, {"tr", 1, 0}, {"cl", 0, 0.5}, {"cc", 0.5, 0.5},
    {"cr", 1, 0.5}, {"bl", 0, 1}, {"bc", 0.5, 1}, {"br", 1, 1},
};

const Anchor& anchor_of(const Value& anc) {
    for (const Anchor& a : kAnchors)
        if (scene_store::is_text(anc, a.code)) return a;
    return kAnchors[0];
}

double canvas_w() { return to_num(sc_get("cw", Value::number(1280))); }
double canvas_h() { return to_num(sc_get("ch", Value::number(720))); }

// The row of the node's parent, -1 when it has none or no node has that id.
double parent_row(double row) {
    Value par = nd_get(row, "par");
    if (!(to_num(par) > 0)) return -1;
    return nd_find(par);
}

HudRect place(double row, double t, const HudRect& parent) {
    double w = to_num(nd_val(row, "w", t)), h = to_num(nd_val(row, "h", t));
    double px = to_num(nd_val(row, "px", t)), py = to_num(nd_val(row, "py", t));
    const Anchor& a = anchor_of(nd_get(row, "anc"));
    double x = parent.x + a.fx * parent.w - a.fx * w + px;
    double y = parent.y + a.fy * parent.h - a.fy * h + py;
    return {x, y, w, h};
}

}  // namespace

double anchor_fx(const Value& anc) { return anchor_of(anc).fx; }
double anchor_fy(const Value& anc) { return anchor_of(anc).fy; }

// The chain is placed from its top down; past 64 ancestors the canvas is the parent,
// so a parent loop in a scene file cannot recurse without end.
HudRect hud_rect(double i, double t) {
    std::vector<double> chain{i};
    for (int depth = 0; depth < max_ancestors; depth++) {
        double p = parent_row(chain.back());
        if (p < 0) break;
        chain.push_back(p);
    }
    HudRect r{0, 0, canvas_w(), canvas_h()};
    for (size_t k = chain.size(); k-- > 0;) r = place(chain[k], t, r);
    return r;
}

HudFit hud_fit(double x, double y, double w, double h) {
    double cw = canvas_w(), ch = canvas_h();
    double s = min(w / cw, h / ch);
    return {x + (w - cw * s) * 0.5, y + (h - ch * s) * 0.5, s};
}

bool hud_parent_visible(double i) {
    Value p = nd_get(i, "par");
    for (int depth = 0; depth < max_ancestors && to_num(p) > 0; depth++) {
        double row = nd_find(p);
        if (row < 0) return true;
        if (to_num(nd_get(row, "vis")) < 0.5) return false;
        p = nd_get(row, "par");
    }
    return true;
}

}  // namespace rt
