// Adding nodes: the placement sequences of "node.add:" and the quiet add that asset
// drops and the shooter stage share.
#include <cmath>
#include <string>

#include "editor/edit.h"
#include "editor/editor_keys.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Node kinds that need a file, with the picker's title prefix and extensions. A row can serve two
// kinds; an empty second name means there is just one.
struct FileKind {
    std::string_view kinds[2];
    std::string_view title, exts;
};
constexpr FileKind kFileKinds[] = {
    {{"model", "actor"}, "Model file for ", "glb,gltf,vmesh"},
    {{"audio", "music"}, "Sound file for ", "wav,ogg,mp3,flac"},
    {{"midi", ""}, "MIDI file for ", "mid,midi"},
    {{"image", ""}, "Image for ", "png,jpg,jpeg,bmp"},
};

// Null means that the kind needs no file, so add_node opens no picker.
const FileKind* file_kind(std::string_view kind) {
    for (const FileKind& f : kFileKinds)
        if (kind == f.kinds[0] || (!f.kinds[1].empty() && kind == f.kinds[1])) return &f;
    return nullptr;
}

// Lights, cameras and sound nodes keep the height their kind gives them.
bool keeps_height(std::string_view kind) {
    return kind == "light" || kind == "camera" || kind == "audio" || kind == "music" || kind == "midi";
}

double count_kind(std::string_view kind) {
    double n = 0;
    for (double r = 0; r < rt::nd_count(); r++)
        if (rt::display(rt::nd_get(r, "kind")) == kind) n++;
    return n;
}

// Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
double round_half_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

std::string_view kind_label(std::string_view kind) {
    if (kind == "text3d") return "Text";
    if (kind == "empty") return "Group";
    // A shared buffer backs the result, so a caller that keeps the label must copy it, as add_node
    // does at once.
    static std::string label;  // valid until the next call
    label.assign(kind);
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = char(label[0] - 'a' + 'A');
    return label;
}

double snap_v(double v) {
    double g = rt::get(keys::grid_step);
    // A zero or negative step turns snapping off and avoids the division. With a step of 0.5, 1.3
    // becomes 2.6 steps, rounds to 3 and gives 1.5.
    if (g <= 0) return v;
    return round_half_away(v / g) * g;
}

double add_node(std::string_view kind, bool here) {
    // The checkpoint comes before the node exists, so undo returns to the scene without it.
    undo_push();
    double sel = sel_index();
    double par = 0;
    if (sel >= 0) {
        std::string k = rt::display(rt::nd_get(sel, "kind"));
        // Just a selected group or panel takes the new node as a child; with any other selection
        // the parent stays 0.
        if (k == "empty" || k == "panel") par = rt::to_num(rt::nd_id(sel));
    }
    // Counted before the node is added, so with two models in the scene the next is named "Model
    // 3".
    double n = 1 + count_kind(kind);
    std::string name(kind_label(kind));
    if (n >= 2) name.append(" ").append(rt::display(num(n)));
    double row = rt::nd_add(text(kind), text(name), par);
    double m6 = std::fmod(n, 6), m5 = std::fmod(n, 5);
    if (rt::nd_is_2d(text(kind))) {
        // Successive nodes step diagonally so that they do not cover each other: the first lands
        // at 70, 70, the sixth at 40, 40. Under a parent x stays at 20 and only y steps.
        double x = 40 + 30 * m6, y = x;
        if (par > 0) x = 20, y = 20 + 30 * m6;
        rt::nd_set(row, "px", num(x));
        rt::nd_set(row, "py", num(y));
    } else {
        double s = rt::to_num(rt::nd_get(row, "sy"));
        double x, y = 0 - s, z;
        if (here && rt::get(keys::hit_ok) > 0.5) {
            x = rt::get(keys::hit_x);
            z = rt::get(keys::hit_z);
            y = rt::get(keys::hit_y) - s;
        } else {
            // Spreads nodes around the camera target in rows of five. For n = 7 the offsets are
            // 1.5 * 2 = 3 along x and 1.5 * 1 = 1.5 along z.
            x = rt::get(keys::ed_tx) + 1.5 * m5;
            z = rt::get(keys::ed_tz) + 1.5 * std::floor(n / 5);
        }
        // Takes back the height that nd_add gave the row, in place of the ground height worked out
        // above.
        if (keeps_height(kind)) y = rt::to_num(rt::nd_get(row, "py"));
        // A child starts at its parent's origin in x and z, and this must follow the placement
        // above to override it. Height is left alone, and so is it by the snapping below.
        if (par > 0) x = 0, z = 0;
        if (rt::get(keys::snap_on) > 0.5) x = snap_v(x), z = snap_v(z);
        rt::nd_set(row, "px", num(x));
        rt::nd_set(row, "py", num(y));
        rt::nd_set(row, "pz", num(z));
    }
    Value id = rt::nd_id(row);
    if (const FileKind* f = file_kind(kind)) {
        // The node is remembered by id before the picker opens, since "node.set_src" runs later
        // and has to find it then.
        rt::put(keys::pending_src, id);
        picker_open("open", std::string(f->title) + name, f->exts, "node.set_src", rt::p_join(proj_root(), "assets"),
                    "");
    }
    sel_set(id);
    status("Added " + name);
    return row;
}

void place_3d(double row, std::string_view kind, bool at_drop) {
    double sy = rt::to_num(rt::nd_get(row, "sy"));
    double x, y, z;
    if (at_drop && rt::get(keys::hit_ok) > 0.5) {
        x = rt::get(keys::hit_x);
        // A dropped model sits at the hit height itself, while other kinds are lifted by sy;
        // subtracting raises a node here. Without a hit, models are lifted too.
        y = rt::get(keys::hit_y) - (kind == "model" ? 0 : sy);
        z = rt::get(keys::hit_z);
    } else {
        x = rt::get(keys::ed_tx);
        y = 0 - sy;
        z = rt::get(keys::ed_tz);
    }
    if (kind == "audio" || kind == "midi") y -= 1;
    rt::nd_set(row, "px", num(x));
    rt::nd_set(row, "py", num(y));
    rt::nd_set(row, "pz", num(z));
}

double add_node_quiet(std::string_view kind, std::string_view name, bool at_drop) {
    // One checkpoint per call, taken before the row is added. Unlike add_node, this uses the given
    // name, sets no parent, opens no picker and reports no status.
    undo_push();
    double row = rt::nd_add(text(kind), text(name), 0);
    // A 2-D node stays where nd_add put it.
    if (!rt::nd_is_2d(text(kind))) place_3d(row, kind, at_drop);
    sel_set(rt::nd_id(row));
    return row;
}

}  // namespace editor
