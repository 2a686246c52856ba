// One story scene of the earlier game as a cutscene: the King and the Queen under a rim
// light, a voiced dialogue clip and a framing camera clip per line, fades and the music.
#include <string>

#include "editor/import/ov_builders.h"
#include "editor/import/ov_decorate.h"
#include "editor/import/ov_makers.h"
#include "editor/import/ov_story.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using rt::num;
using rt::text;
using rt::Value;

namespace editor {

namespace {

// Both views point at string literals in camera_shot, which is why a shot can be returned by
// value. A temporary string must not be stored here.
struct CameraShot {
    std::string_view kind, c;
};

// King and Queen lines cycle four framings; anyone else alternates two wide orbits.
CameraShot camera_shot(bool cast, bool king, double n) {
    // n is the count of lines already placed, so it starts at 0 and step stays within 0 to 3. For
    // the King and Queen the fifth line (n = 4) is back at the first framing.
    int step = static_cast<int>(n) % 4;
    if (!cast) return step == 1 ? CameraShot{"orbit", "0,-3,0,14,0.35,0.08"} : CameraShot{"orbit", "0,-2,0,9,0.22,0.1"};
    switch (step) {
        case 0: return {"orbit", king ? "0,-1.5,0,5,0.18,0.12" : "0,-1.5,0,5,0.18,-0.12"};
        case 1: return {"follow", "1.2,-1.6,4.2,0.12"};
        case 2: return {"orbit", "0,-1.2,0,3.6,0.08,0.06"};
        default: return {"orbit", "0,-2,0,7,0.3,-0.08"};
    }
}

// Clips and deletion take node ids, while the nd_set calls take rows; this turns a row into its
// id.
double node_id(double row) { return rt::to_num(rt::list_get(rt::nk("id"), row)); }

// The line's span: the voice's length when it can be measured, else one from the text.
double line_span(const std::string& said, std::string& voice) {
    // A line of 40 characters gets 40 * 0.055 + 2.2 = 4.4.
    double d = static_cast<double>(rt::char_count(said)) * 0.055 + 2.2;
    if (!file_exists_at(voice)) {
        // voice is also an output: clearing it makes the caller store an empty path in the
        // dialogue clip instead of the name of a file that is not there.
        voice.clear();
        return d;
    }
    if (rt::truth(rt::plat_has_audio())) {
        double dur = rt::to_num(rt::plat_sample_duration(rt::plat_sample_load(text(voice))));
        // A length of 0.2 or less counts as not measured and keeps the estimate from the text. A
        // voice of 3.0 gives a span of 3.35, leaving a short pause after it.
        if (dur > 0.2) d = dur + 0.35;
    }
    return d;
}

}  // namespace

// Cast nodes come first because the clips refer to their ids. The loop then moves t forward line
// by line, and the scene length is known only after it, so the fades, the end event and the
// decoration follow.
double ov_build_cutscene(std::string_view folder, std::string_view id, std::string_view next,
                         const std::vector<std::string>& stems) {
    std::string sid(id);
    new_scene("cutscene");
    while (rt::clip_count() > 0) rt::clip_del(0);
    rt::sc_set("name", text(ov_title(id)));
    rt::sc_set("bg", num(rt::c_rgb(6, 6, 20)));
    rt::sc_set("amb", num(0.35));
    rt::sc_set("next", text(next));
    std::string music = ov_scene_music(folder, id, stems);
    double ground = rt::nd_find_name(text("Ground"));
    if (ground >= 0) {
        rt::nd_set(ground, "sx", num(60));
        rt::nd_set(ground, "sz", num(60));
        rt::nd_set(ground, "col", num(rt::c_rgb(14, 18, 40)));
    }
    double spawn = rt::nd_find_name(text("Spawn"));
    if (spawn >= 0) rt::nd_del_id(node_id(spawn));
    double king = ov_model(folder, "king", text("King"), -2.2, 0, 0, 2.2, 0.5, Value::none());
    double queen = ov_model(folder, "queen", text("Queen"), 2.2, 0, 0, 2.2, -0.5, Value::none());
    rt::nd_set(king, "tag", text("king"));
    rt::nd_set(queen, "tag", text("queen"));
    ov_light(text("Rim"), -6, -5, -6, Value::none(), 1.8, 30);
    // The ids go into the clips; the rows are still needed for ov_decorate at the end.
    double king_id = node_id(king), queen_id = node_id(queen);

    // The first line starts at 1.2, while the fade-in of 1.5 is still finishing.
    double t = 1.2, n = 0;
    Value linear = text("linear"), none = text("");
    for (double i = 0; i < rt::list_len(kOvScene); i++) {
        // kOvScene and kOvLines run in parallel: entry i of one names the scene that line i of the
        // other belongs to.
        if (rt::display(rt::list_get(kOvScene, i)) != sid) continue;
        std::string line = rt::display(rt::list_get(kOvLines, i));
        // Only the first colon splits, so the spoken text may hold more of them. Without a colon
        // the whole line becomes the speaker and nothing is said.
        size_t k = line.find(':');
        std::string speaker = rt::display(rt::trim(text(line.substr(0, k))));
        std::string said =
            k == std::string::npos ? std::string() : rt::display(rt::trim(text(line.substr(k + 1))));
        std::string role = ov_role(speaker);
        // n counts this scene's lines only, so the voice file is found by the line's position.
        // Leaving out a line without counting it would shift the voices of those after it.
        std::string voice =
            rt::p_join(folder, "game/voice/" + sid + "/" + ov_two(n) + "_" + role + "_en.wav");
        double d = line_span(said, voice);
        // 0 stands for no node. It also tells camera_shot that the speaker is neither King nor
        // Queen.
        double node = role == "king" ? king_id : role == "queen" ? queen_id : 0;
        rt::clip_add(text("dialog"), t, d, text("say"), text(speaker), text(said), text(voice), node, linear);
        CameraShot shot = camera_shot(node > 0, role == "king", n);
        rt::clip_add(text("camera"), t, d, text(shot.kind), none, none, text(shot.c), node, linear);
        t += d + 0.25;
        n++;
    }
    // The extra 1.5 is exactly the fade-out's length, so the fade starts after the last line has
    // ended. With no lines at all the scene is 1.2 + 1.5 = 2.7 long.
    double len = t + 1.5;
    rt::sc_set("len", num(len));
    rt::clip_add(text("fx"), 0, 1.5, text("fade_in"), none, none, text("1"), 0, linear);
    rt::clip_add(text("fx"), 0, len, text("letterbox"), none, none, text("1"), 0, linear);
    rt::clip_add(text("fx"), len - 1.5, 1.5, text("fade_out"), none, none, text("1"), 0, linear);
    if (!music.empty())
        rt::clip_add(text("audio"), 0, 1, text("music"), none, text(music), text("0.6"), 0, linear);
    rt::clip_add(text("event"), len, 0.1, text("end"), none, none, none, 0, linear);
    // Has to run after the clips are added, since some chapters rewrite the camera clips, and
    // before the save, or the dressing would not reach the file.
    ov_decorate(folder, id, king, queen, len);
    save_scene(rt::p_join(proj_root(), "scenes/" + sid + ".vscene"));
    return n;
}

}  // namespace editor
