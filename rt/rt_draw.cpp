// The game view's frame and the software scene pass.
#include <cmath>
#include <vector>

#include "rt/core_keys.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_data.h"
#include "rt/rt_draw.h"
#include "rt/rt_fx.h"
#include "rt/rt_gizmo.h"
#include "rt/rt_midi.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/rt_scene_store.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/state_store.h"

using namespace runtime;

namespace rt {

namespace {


bool is_primitive(const Value& kind) {
    for (std::string_view k : {"box", "sphere", "cylinder", "cone", "capsule", "torus", "plane"})
        if (kind_is(kind, k)) return true;
    return false;
}

double val(double row, std::string_view column, double t) { return to_num(nd_val(row, column, t)); }

// The values the passes take once per drawn node, all at the pass time.
struct Node {
    double row;
    Value kind;
    bool primitive;
    Xform x;  // world position, own rx and rz, world yaw, own scales
    double colour;
    bool selected;
    double alpha;
    double wire_colour;
};

// Every shown node that is not 2-D, in row order, evaluated once for both passes:
// drawing writes nothing they read.
std::vector<Node> frame_nodes(double n, double t, bool editing) {
    static constexpr std::string_view kOwn[5] = {"sx", "sy", "sz", "rx", "rz"};
    scene_store::ColumnRead kinds("kind"), vis("vis"), ids("id"), colours("col");
    scene_store::ColumnValues own_at(kOwn, t);
    Value sel = editing ? rt_selection() : Value();
    std::vector<Node> nodes;
    for (double row = 0; row < n; row++) {
        const Value& kind = kinds.at(row);
        if (!(to_num(vis.at(row)) > 0.5) || nd_is_2d(kind)) continue;
        double own[5];
        own_at.at(row, own);
        auto [p, yaw] = nd_world_t(row, t);
        Node& nd = nodes.emplace_back();
        nd.row = row;
        nd.kind = kind;
        nd.primitive = is_primitive(kind);
        nd.x = {p.x, p.y, p.z, own[0], own[1], own[2], own[3], yaw, own[4]};
        nd.colour = to_num(colours.at(row));
        nd.selected = editing && rt_selected(sel, to_num(ids.at(row)));
        nd.alpha = nd.selected ? 1 : 0.85;
        nd.wire_colour = nd.selected ? theme::selection : nd.colour;
    }
    return nodes;
}

void solid_pass(const std::vector<Node>& nodes) {
    sw_solid_begin();
    // The flush follows with the same clip: a shape or face wholly beyond it is not
    // queued. Queueing faces changes no camera key.
    int32_t l = 0, t = 0, r = 0, b = 0;
    bool bounded = raster().reach(l, t, r, b);
    FaceStep step = bounded ? FaceStep(l, t, r, b) : FaceStep();
    for (const Node& nd : nodes)
        if (nd.primitive && !(bounded && step.shape_beyond(nd.x, l, t, r, b)))
            sw_solid_shape(step, nd.kind, nd.x, nd.colour, 1);
    sw_solid_flush();
}

// Where a node's name goes while editing, and at what size; false for no label.
struct LabelAt {
    bool any;
    double dy, size;
};

// The pixels the wire pass may reach, read once with the camera: a node whose lines all
// lie beyond them is left out.
struct WireView {
    CamView cam = CamView::read();
    int32_t l = 0, t = 0, r = 0, b = 0;
    bool bounded = raster().reach(l, t, r, b);

    // Every line of the shape or gizmo lies within `radius` of the centre. The four
    // pixels spared cover the ends of an anti-aliased line.
    bool beyond(double x, double y, double z, double radius) const {
        return bounded && cam.ball_beyond({x, y, z}, radius * (1 + 1e-9) + 1e-6, sw_line_near, l, t, r, b, 4);
    }
    bool beyond(const Xform& x) const {
        return beyond(x.px, x.py, x.pz, std::sqrt(x.sx * x.sx + x.sy * x.sy + x.sz * x.sz + 1));
    }
};

// One node of the wire pass, by the first line of the kind table that matches.
LabelAt wire_node(const WireView& view, const Node& nd, double t, bool solid, bool gizmos) {
    const CamView& cam = view.cam;
    const Value& kind = nd.kind;
    const Xform& x = nd.x;
    if (nd.primitive) {
        if ((!solid || nd.selected || kind_is(kind, "plane")) && !view.beyond(x))
            sw_wire_shape(cam, kind, x, nd.wire_colour, solid ? 0.6 : nd.alpha);
        return {false, 0, 0};
    }
    if (kind_is(kind, "model")) {
        sw_box(cam, {x.px, x.py - x.sy, x.pz, x.sx, x.sy, x.sz, 0, x.ry, 0}, nd.wire_colour, 0.8);
        sw_line(x.px, x.py, x.pz, x.px + 1.4 * x.sx * std::sin(x.ry), x.py, x.pz + 1.4 * x.sx * std::cos(x.ry),
                nd.colour, 0.9);
        return {true, -2 * x.sy, 11};
    }
    if (kind_is(kind, "actor")) {
        if (kind_is(nd_ex(nd.row, "shape", empty_text()), "sphere")) {
            Xform ball{x.px, x.py + x.sy - x.sx, x.pz, x.sx, x.sx, x.sx, 0, x.ry, 0};
            if (!view.beyond(ball)) sw_sphere(cam, ball, nd.wire_colour, 0.95);
        } else if (!view.beyond(x.px, x.py, x.pz, 2 * std::fabs(x.sy))) {
            sw_actor_gizmo(cam, x.px, x.py + x.sy, x.pz, x.ry, 2 * x.sy, nd.wire_colour, 0.95);
        }
        return {true, -x.sy, 11};
    }
    if (kind_is(kind, "text3d")) {
        sw_label(cam, x.px, x.py, x.pz, 8 * val(nd.row, "a", t) + 12, nd.colour, nd_get(nd.row, "txt"));
        if (nd.selected) sw_point(x.px, x.py, x.pz, 3, theme::selection);
        return {false, 0, 0};
    }
    if (!gizmos) return {false, 0, 0};
    LabelAt gizmo{true, -x.sy / 2, 10};
    if (kind_is(kind, "light")) {
        double range = val(nd.row, "b", t);
        if (!view.beyond(x.px, x.py, x.pz, 0.8 + std::fabs(range)))
            sw_light_gizmo(cam, x.px, x.py, x.pz, range, nd.wire_colour, 0.9);
    } else if (kind_is(kind, "camera")) {
        sw_camera_gizmo(cam, x.px, x.py, x.pz, x.ry, x.rx, nd.wire_colour, 0.9);
    } else if (kind_is(kind, "spawn")) {
        sw_spawn_gizmo(cam, x.px, x.py, x.pz, x.ry, nd.wire_colour, 0.95);
    } else if (kind_is(kind, "trigger")) {
        sw_box(cam, {x.px, x.py, x.pz, x.sx, x.sy, x.sz, 0, x.ry, 0}, nd.wire_colour, 0.8);
        double bottom = x.py + x.sy;
        sw_line(x.px - x.sx, bottom, x.pz - x.sz, x.px + x.sx, bottom, x.pz + x.sz, nd.colour, 0.3);
        sw_line(x.px + x.sx, bottom, x.pz - x.sz, x.px - x.sx, bottom, x.pz + x.sz, nd.colour, 0.3);
    } else if (kind_is(kind, "audio") || kind_is(kind, "music") || kind_is(kind, "midi")) {
        sw_audio_gizmo(cam, x.px, x.py, x.pz, 3 * val(nd.row, "d", t), nd.wire_colour, 0.9);
    } else if (kind_is(kind, "empty")) {
        sw_axes(x.px, x.py, x.pz, 0.6);
        if (nd.selected) sw_point(x.px, x.py, x.pz, 3, theme::selection);
        return {false, 0, 0};
    } else {
        return {false, 0, 0};
    }
    return gizmo;
}

void wire_pass(const std::vector<Node>& nodes, double t, bool solid, bool editing, bool gizmos) {
    const WireView view;  // drawing changes no camera key
    for (const Node& nd : nodes) {
        LabelAt label = wire_node(view, nd, t, solid, gizmos);
        if (editing && label.any)
            sw_label(view.cam, nd.x.px, nd.x.py + label.dy, nd.x.pz, label.size, nd.colour, nd_get(nd.row, "name"));
    }
}

}  // namespace

Value nd_colour(double row) { return list_get(nk("col"), row); }

double model_handle(const Value& src) {
    std::string name = display(src);
    if (name.empty() || !truth(plat_has_models())) return -1;
    std::string key = std::string(keys::model_cache) + name;
    if (state_lookup(key)) return get(key, -1);
    std::string root = display(get_value(keys::proj_root, empty_text()));
    std::string path = !p_is_abs(name) && !root.empty() ? p_join(root, name) : name;
    double h = to_num(plat_model_load(path));
    put(key, h);
    return h;
}

void draw_scene_sw(double t, bool solid, bool editing) {
    double n = nd_count();
    bool gizmos = get(keys::view_gizmos, 1) > 0.5 || !editing;
    std::vector<Node> nodes = frame_nodes(n, t, editing);
    if (solid) solid_pass(nodes);
    wire_pass(nodes, t, solid, editing, gizmos);
    draw_effects(editing ? get(keys::now.name, t) : t, editing, false);
}

void draw_scene_game(double t) {
    if (truth(plat_has_3d()) && get(keys::force_sw, 0) < 0.5) {
        draw_scene_native(t);
        draw_effects(get(keys::game_t, t), false, true);
    } else {
        draw_scene_sw(t, true, false);
    }
    draw_midi_nodes(get(keys::game_scene_t, t));
}

}  // namespace rt
