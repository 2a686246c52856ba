#include "editor/cmdline.h"

#include <string_view>

#include "base/f64_int.h"
#include "base/text.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/views.h"
#include "rt/core_keys.h"
#include "rt/rt_data.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/number_text.h"
#include "runtime/run_context.h"

using namespace runtime;

namespace editor {

namespace {

// to_number of a text, without making a value: the size pass runs before the kernel is up.
double number(std::string_view s) { return text_to_f64(s); }

// A fifth field is the set of keys held from that frame on ("w+lctrl"); an entry
// without one leaves the held keys as they were. A driven run also starts `rand` over
// from its seed, so that the same arguments play the same frames.
void drive(std::string_view entries) {
    rt::put(keys::fake_on, 1.0);
    std::vector<std::string_view> list, fields;
    rt::split_bytes(entries, ';', list);
    for (std::string_view e : list) {
        fields.clear();
        rt::split_bytes(e, ',', fields);
        if (fields.size() < 4) continue;
        rt::list_push(keys::dv_f, rt::num(number(fields[0])));
        rt::list_push(keys::dv_x, rt::num(number(fields[1])));
        rt::list_push(keys::dv_y, rt::num(number(fields[2])));
        rt::list_push(keys::dv_d, rt::num(number(fields[3])));
        rt::list_push(keys::dv_k, fields.size() > 4 ? rt::text(fields[4]) : Value::none());
    }
}

// `rand` starts from the fixed seed turned by the number given (0 keeps it).
void seed_rand(double n) {
    uint64_t turn = base::f64_to_int<uint64_t>(n);
    run_context().rand_state = kRandSeed ^ turn;
    if (run_context().rand_state == 0) run_context().rand_state = kRandSeed;  // xorshift's one stuck state
}

}  // namespace

WindowSize size_pass(const std::vector<std::string>& args) {
    WindowSize s;
    for (size_t i = 0; i + 1 < args.size(); i++) {
        if (args[i] != "--size") continue;
        std::vector<std::string_view> parts;
        rt::split_bytes(args[i + 1], 'x', parts);
        if (parts.size() < 2) continue;
        s.w = rt::max(kSmallestWindow.w, number(parts[0]));
        s.h = rt::max(kSmallestWindow.h, number(parts[1]));
    }
    return s;
}

void option_pass(const std::vector<std::string>& args, StartState& start) {
    double seed = -1;
    size_t value_at = args.size();  // the index of the value the last option took
    for (size_t i = 0; i < args.size(); i++) {
        std::string_view a = args[i];
        bool has_value = i + 1 < args.size();
        // An option's value is its own: a --scene value is looked for in the project at
        // the automation, never opened a second time here from the current folder.
        bool a_value = i == value_at;
        if (has_value && takes_value(a)) value_at = i + 1;
        std::string_view v = has_value ? std::string_view(args[i + 1]) : std::string_view();
        if (a == "--shot" && has_value) start.shot_frame = number(v);
        if (a == "--name" && has_value) put_text(keys::shot_name, v);
        if (a == "--tab" && has_value) rt::put(keys::dock_tab, number(v));
        if (a == "--play") rt::put(keys::auto_play, 1.0);
        if (a == "--modal" && has_value) put_text(keys::auto_modal, v);
        if (a == "--select" && has_value) put_text(keys::auto_select, v);
        if (a == "--scene" && has_value) put_text(keys::auto_scene, v);
        if (a == "--time" && has_value) rt::put(keys::auto_time, number(v));
        if (a == "--drive" && has_value) {
            drive(v);
            seed_rand(0);
        }
        if (a == "--seed" && has_value) seed = number(v);
        if (a == "--autoplay") rt::put(keys::game_autoplay, 1.0);
        auto opened = [&](bool ok) {
            start.opened = ok;
            start.failure = ok ? std::string() : get_text(keys::status);
        };
        auto project = [&](std::string_view path) {
            bool ok = project_open_path(path);
            start.project_refused = start.project_refused || !ok;
            opened(ok);
        };
        if (a == "--project" && has_value) project(v);
        if (a_value) continue;
        std::string low = base::ascii_lower(a);
        if (low.ends_with(".vscene") || low.ends_with(".vcut")) opened(open_scene(a));
        if (low.ends_with("veskdev.toml")) project(a);
    }
    if (seed >= 0) seed_rand(seed);
}

bool takes_value(std::string_view arg) {
    for (const OptionName& o : kOptionNames)
        if (o.name == arg) return o.takes_value;
    return false;
}

bool names_start_file(std::string_view arg) {
    std::string low = base::ascii_lower(arg);
    return low.ends_with(".vscene") || low.ends_with(".vcut") || low.ends_with("veskdev.toml");
}

std::string start_automation() {
    std::string scene = get_text(keys::auto_scene), failure;
    if (!scene.empty() && !open_scene(rt::p_is_abs(scene) ? rt::p_norm(scene) : rt::p_join(proj_root(), scene)))
        failure = get_text(keys::status);
    std::string select = get_text(keys::auto_select);
    if (!select.empty()) {
        double row = rt::nd_find_name(rt::text(select));
        if (row >= 0) sel_set(rt::nd_id(row));
    }
    if (rt::get_value(keys::auto_time, Value::none()).is_number()) rt::put(keys::tl_t, rt::get(keys::auto_time, 0));
    std::string modal = get_text(keys::auto_modal);
    if (modal == "picker") {
        picker_open("open", "Open scene", "vscene,vcut", "scene.open_file",
                    rt::p_join(get_text(keys::proj_root), "scenes"), "");
    } else if (modal == "clip") {
        rt::put(keys::clip_sel, 0.0);
        modal_open("clip");
    } else if (!modal.empty()) {
        modal_open(modal);
    }
    if (rt::get(keys::auto_play) > 0.5) play_start(true);
    return failure;
}

}  // namespace editor
