// Objectives: the scene option "obj" turned into entries, their texts and conditions,
// the per-frame announcement, and the two questions the doors and the exit ask.
#include <string>
#include <string_view>
#include <vector>

#include "modes/common/rt_nodes.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// The first and the last "_"-separated part; the tail is "" without a "_".
struct Entry {
    // Both are views into the string given to parse, which must outlive the Entry.
    std::string_view head, tail;
};
// "item_red_keycard" gives "item" and "keycard", dropping the middle part; "exit" gives itself and
// an empty tail.
Entry parse(std::string_view e) {
    size_t first = e.find('_');
    if (first == std::string_view::npos) return {e, {}};
    return {e.substr(0, first), e.substr(e.rfind('_') + 1)};
}

double alive_guards() {
    double n = 0;
    for (double i = 0; i < gd_count(); i++)
        if (gd_alive(i)) n++;
    return n;
}

}  // namespace

void fps_obj_load() {
    rt::list_clear(keys::fp_obj);
    std::string text = rt::display(rt::sc_ex("obj", rt::text("exit")));
    double d = fps_diff();
    std::vector<std::string_view> pieces;
    rt::split_bytes(text, ',', pieces);
    for (size_t i = 0; i < pieces.size(); i++) {
        Value t = rt::trim(rt::text(pieces[i]));
        // At difficulty 0.5 or below only the first piece and "exit" are kept:
        // "consoles_2,item_disk,exit" becomes consoles_2 and exit. Empty pieces are dropped at
        // every difficulty.
        if (rt::length(t) > 0 && (d > 0.5 || i == 0 || rt::eq(t, rt::text("exit")))) rt::list_push(keys::fp_obj, t);
    }
    rt::list_clear(keys::fp_objdone);
    // The flags run parallel to the entries, one per index, so both lists have to be rebuilt
    // together.
    for (double i = 0; i < rt::list_len(keys::fp_obj); i++) rt::list_push(keys::fp_objdone, rt::num(0));
}

// Counts are capped at the target, so five kills towards "kill_3" read 3/3. The count for
// "kill_all" is of guards still alive instead, and an entry with an unknown head is shown as
// written.
std::string fps_obj_text(const Value& entry) {
    std::string e = rt::display(entry);
    Entry p = parse(e);
    std::string tail(p.tail);
    if (p.head == "consoles")
        return "Destroy the alarm consoles (" +
               num_text(rt::min(rt::get(keys::fp_cons), rt::to_number(rt::text(tail)))) + "/" + tail + ")";
    if (p.head == "kill" && p.tail == "all") return "Eliminate all hostiles (" + num_text(alive_guards()) + " left)";
    if (p.head == "kill")
        return "Eliminate " + tail + " hostiles (" +
               num_text(rt::min(rt::get(keys::fp_kills), rt::to_number(rt::text(tail)))) + "/" + tail + ")";
    if (p.head == "item") {
        if (p.tail == "keycard") return "Obtain the security keycard";
        if (p.tail == "disk") return "Recover the data disk";
        if (p.tail == "plans") return "Photograph the plans";
        return "Collect the " + tail;
    }
    if (p.head == "exit") return "Reach the extraction point";
    return e;
}

bool fps_obj_done(const Value& entry) {
    std::string e = rt::display(entry);
    Entry p = parse(e);
    double n = rt::to_number(rt::text(p.tail));
    if (p.head == "consoles") return rt::get(keys::fp_cons) >= n;
    // Has to come before the counted form below, since "all" is not a number of kills. A scene
    // without living guards meets it at once.
    if (p.head == "kill" && p.tail == "all") return alive_guards() == 0;
    if (p.head == "kill") return rt::get(keys::fp_kills) >= n;
    if (p.head == "item") return fps_has_item(rt::text(p.tail));
    // "exit" is not completed here but by the exit attempt. An unknown head ends here as well, so
    // fps_ready_to_exit refuses for as long as such an entry is listed.
    return false;
}

void fps_objectives_tick() {
    for (double i = 0; i < rt::list_len(keys::fp_obj); i++) {
        Value e = rt::list_get(keys::fp_obj, i);
        bool pending = rt::to_num(rt::list_get(keys::fp_objdone, i)) < 0.5;
        bool done = fps_obj_done(e);
        // The flag is set once and not taken back, so each objective is announced a single time.
        // If two complete in the same frame, the later one in the list keeps the message line.
        if (pending && done) {
            rt::list_set(keys::fp_objdone, i, rt::num(1));
            rt::put(keys::fp_msg, rt::text("Objective complete: " + fps_obj_text(e)));
            rt::put(keys::fp_msg_t, 3.5);
        }
    }
}

bool fps_has_item(const Value& key) {
    for (double i = 0; i < rt::list_len(keys::fp_items); i++)
        if (rt::eq(rt::list_get(keys::fp_items, i), key)) return true;
    return false;
}

// Relies on the stored flags rather than testing the conditions again, so an objective counts only
// after fps_objectives_tick has seen it done. A list that is empty or holds only "exit" is ready
// at once.
bool fps_ready_to_exit() {
    for (double i = 0; i < rt::list_len(keys::fp_obj); i++) {
        // The exit entry's own flag stays 0, so without this skip the player could not leave.
        if (rt::eq(rt::list_get(keys::fp_obj, i), rt::text("exit"))) continue;
        if (rt::to_num(rt::list_get(keys::fp_objdone, i)) < 0.5) return false;
    }
    return true;
}

}  // namespace modes
