// The daw_ builtins through the runtime's dispatcher, with the clock set by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "board/sdcard.h"
#include "daw/daw_builtins.h"
#include "daw/project_json.h"
#include "daw_fixture.h"
#include "fs/storage_mount.h"
#include "fs/veskfs.h"
#include "host/host_sdcard.h"
#include "runtime/builtins.h"
#include "runtime/builtins_selftest.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"

using namespace daw;
using runtime::Value;

namespace {

// The NaN a program makes (0/0 gives the default NaN, whose sign bit is set): a positive
// NaN or infinity is no number word at all.
const double kNaN = -std::numeric_limits<double>::quiet_NaN();

Value S(std::string_view s) { return runtime::make_string(s); }
Value N(double d) { return Value::number(d); }

Value call(std::string_view name, std::vector<Value> args = {}) {
    return runtime::builtin_call(name.data(), name.size(), args.data(), args.size());
}
// The result as the builtin tests show it: kind and value ("3" is the number, "'3'" text).
std::string show(std::string_view name, std::vector<Value> args = {}) {
    return runtime::builtin_result_text(call(name, std::move(args)));
}

// A project with two tracks, effects, clips and sections, loaded as a program would.
constexpr const char* kSmallProject = R"({
  "name": "Small",
  "tempo_bpm": 120,
  "master_effects": [{"name": "Glue", "params": [["ratio", 4], ["attack", 0.5]], "bypass": true}],
  "meta": [["Sections", "x"], ["sections", "0:8:Intro; 8 :24:Verse;bad;1:2;x:3:y;4:5:Out:ro"]],
  "tracks": [
    {"name": "Keys", "color": 16711935, "instrument": "piano", "patch": "Soft", "level": 0.5,
     "effects": [{"name": "Echo"}, {"name": "Chorus"}],
     "clips": [{"name": "A", "start": 0, "len": 4, "loop_len": 2,
                "midi_notes": [{"start": 0, "len": 1, "key": 60, "vel": 0.5}]},
               {"name": "B", "start": 4, "len": 2}]},
    {"name": "Voice", "kind": "audio", "instrument": "mic",
     "clips": [{"name": "Take", "start": 2, "len": 6, "audio_path": "a.wav", "gain": 2, "offset_s": 1}]}
  ]
})";

// A call and the result it must show; a table of them runs in order.
struct Row {
    const char* name;
    std::vector<Value> args;
    const char* result;
};

void check(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        std::string args;
        for (const Value& a : r.args) args += runtime::builtin_result_text(a) + " ";
        EXPECT_EQ(show(r.name, r.args), r.result) << r.name << " " << args;
    }
}

}  // namespace

class DawBuiltins : public DawTest {
protected:
    void load_small() {
        runtime::embedded_add_owned("daw-tests/small.json",
                                    std::vector<uint8_t>(kSmallProject, kSmallProject + strlen(kSmallProject)));
        ASSERT_TRUE(call("daw_project_load", {S("daw-tests\\small.json")}).is_true()) << show("daw_status");
    }
};

TEST_F(DawBuiltins, FirstCallCreatesTheProjectAndNamesAreExact) {
    EXPECT_FALSE(daw_project_exists());
    // Not one of the names, yet it begins with "daw_": the project exists after it.
    EXPECT_TRUE(call("daw_", {N(1)}).is_none());
    EXPECT_TRUE(daw_project_exists());
    EXPECT_EQ(show("daw_rev"), "1");
    EXPECT_EQ(show("daw_project_name"), "'Untitled'");
    for (const char* name : {"daw_", "daw_nothing", "DAW_PLAY", "daw_Play", "daw_play ", "daw_project_save_copyx"}) {
        runtime::BuiltinFamilyResult r = builtin_daw_family(name, strlen(name), nullptr, 0);
        EXPECT_FALSE(r.handled) << name;
    }
    Value extra[] = {N(1), N(2), N(3)};
    EXPECT_TRUE(builtin_daw_family("daw_play", 8, extra, 3).handled);
    EXPECT_TRUE(daw_state().transport_playing);

    daw_project_forget();
    EXPECT_EQ(show("daw_project_name"), "'Untitled'");  // a first call through a name
    EXPECT_EQ(show("daw_rev"), "1");
    daw_project_forget();
    call("DAW_x");  // another prefix: nothing starts
    EXPECT_FALSE(daw_project_exists());
}

TEST_F(DawBuiltins, FirstCallOffersStoredProjectsAsTemplates) {
    auto add = [](const char* path, const char* text) {
        runtime::embedded_add_owned(path, std::vector<uint8_t>(text, text + strlen(text)));
    };
    add("projects/t50song/project.json", R"({"name": "Song"})");
    add("projects/t50song/notes.txt", "x");
    add("projects/t50empty/readme.txt", "no document here");
    add("projects/t50kept/project.json", R"({"name": "new"})");
    add("assets/templates/t50kept/project.json", R"({"name": "old"})");
    call("daw_bpm");
    auto text = [](const char* path) {
        auto bytes = runtime::embedded_lookup(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    EXPECT_EQ(text("assets/templates/t50song/project.json"), R"({"name": "Song"})");
    EXPECT_EQ(text("assets/templates/t50empty/project.json"), "<none>");
    EXPECT_EQ(text("assets/templates/t50kept/project.json"), R"({"name": "old"})");
    // A template loads like any project.
    EXPECT_EQ(show("daw_project_load", {S("assets/templates/t50song/project.json")}), "true") << show("daw_status");
    EXPECT_EQ(show("daw_project_name"), "'Song'");
}

TEST_F(DawBuiltins, ProjectCalls) {
    load_small();
    check({
        {"daw_project_path", {}, "'daw-tests/small.json'"},
        {"daw_status", {}, "'Opened daw-tests/small.json'"},
        {"daw_status", {}, "''"},
        {"daw_rev", {}, "2"},
        {"daw_dirty", {}, "false"},
        {"daw_set_project_name", {S("Renamed")}, "()"},
        {"daw_project_name", {}, "'Renamed'"},
        {"daw_dirty", {}, "true"},
        {"daw_rev", {}, "3"},
        {"daw_set_dirty", {N(0.2)}, "()"},
        {"daw_dirty", {}, "false"},
        {"daw_set_project_path", {S("elsewhere.json")}, "()"},
        {"daw_rev", {}, "3"},
        {"daw_device", {}, "'VeskOS (no audio output yet)'"},
        {"daw_palette", {}, "[15551031, 16225310, 16242758, 4573296, 3910379, 4875480, 10114006]"},
        {"daw_end_beat", {}, "8"},
        {"daw_arr_tags", {}, "[0, 8, 'Intro', 8, 24, 'Verse', 4, 5, 'Out']"},
        {"daw_project_load", {S("daw-tests/missing.json")}, "0"},
        {"daw_status", {}, "'Open failed: daw-tests/missing.json: not found'"},
        {"daw_project_name", {}, "'Renamed'"},
        // Fixed answers.
        {"daw_undo", {N(1)}, "()"}, {"daw_audio_input_set", {}, "()"}, {"daw_can_redo", {}, "false"},
        {"daw_audio_rec_active", {}, "false"}, {"daw_midi_target", {}, "-1"}, {"daw_clip_peaks", {N(0)}, "[]"},
        {"daw_midi_inputs", {}, "[]"},
        // Master.
        {"daw_master_get", {S("vol")}, "1"},
        {"daw_master_get", {S("pan")}, "0"},
        {"daw_master_set", {S("vol"), N(5)}, "()"},
        {"daw_master_get", {S("vol")}, "2"},
        {"daw_master_set", {S("vol"), N(kNaN)}, "()"},
        {"daw_master_get", {S("vol")}, "2"},
        {"daw_limiter_get", {}, "true"},
        {"daw_limiter_set", {N(0)}, "()"},
        {"daw_limiter_get", {}, "false"},
        {"daw_new", {}, "()"},
        {"daw_project_name", {}, "'Untitled'"},
        {"daw_project_path", {}, "''"},
        {"daw_dirty", {}, "false"},
        {"daw_track_count", {}, "0"},
    });
    EXPECT_EQ(show("daw_rev"), "5");  // load, name, volume, new: the NaN volume changed nothing
    EXPECT_EQ(show("daw_master_get", {S("vol")}), "0.8999999761581421");
}

TEST_F(DawBuiltins, TracksClipsAndEffects) {
    load_small();
    check({
        {"daw_track_count", {}, "2"},
        {"daw_track_name", {N(1)}, "'Voice'"},
        {"daw_track_name", {N(2)}, "''"},
        {"daw_track_kind", {N(0)}, "'piano'"},
        {"daw_track_kind", {N(1)}, "'audio'"},
        {"daw_track_kind", {N(9)}, "''"},
        {"daw_track_inst", {N(0)}, "'Piano'"},
        {"daw_track_inst", {N(1)}, "'Audio'"},
        {"daw_track_inst", {N(7)}, "'Audio'"},
        {"daw_track_patch", {N(0)}, "'Soft'"},
        {"daw_track_get", {N(0), S("cr")}, "255"},
        {"daw_track_get", {N(0), S("cg")}, "0"},
        {"daw_track_get", {N(0), S("cb")}, "255"},
        {"daw_track_get", {N(0), S("clips")}, "2"},
        {"daw_track_get", {N(0), S("fx")}, "2"},
        {"daw_track_get", {N(0), S("vol")}, "0.5"},
        {"daw_track_get", {N(1), S("audio")}, "1"},
        {"daw_track_get", {N(0), S("nothing")}, "0"},
        {"daw_track_get", {N(5), S("vol")}, "0"},
        {"daw_track_set", {N(0), S("color"), N(9)}, "()"},
        {"daw_track_get", {N(0), S("cr")}, "247"},
        {"daw_track_get", {N(0), S("cg")}, "216"},
        {"daw_track_set", {N(0), S("vol"), N(3)}, "()"},
        {"daw_track_get", {N(0), S("vol")}, "2"},
        {"daw_track_set", {N(0), S("pan"), S(" -4 ")}, "()"},
        {"daw_track_get", {N(0), S("pan")}, "-1"},
        {"daw_track_set", {N(0), S("mute"), N(1)}, "()"},
        {"daw_track_get", {N(0), S("mute")}, "1"},
        {"daw_track_set", {N(0), S("vol"), N(-INFINITY)}, "()"},
        {"daw_track_get", {N(0), S("vol")}, "2"},
        {"daw_track_set_name", {N(0)}, "()"},
        {"daw_track_name", {N(0)}, "''"},
        {"daw_track_set_name", {N(4), S("x")}, "()"},
        // Clips.
        {"daw_clip_count", {N(0)}, "2"},
        {"daw_clip_count", {N(3)}, "0"},
        {"daw_clip_name", {N(0)}, "'A'"},
        {"daw_clip_name", {N(0), N(1)}, "'B'"},
        {"daw_clip_name", {N(0), N(2)}, "''"},
        {"daw_clip_get", {N(0), N(0), S("end")}, "4"},
        {"daw_clip_get", {N(0), N(0), S("loop")}, "2"},
        {"daw_clip_get", {N(0), N(0), S("notes")}, "1"},
        {"daw_clip_get", {N(0), N(0), S("gain")}, "0"},
        {"daw_clip_get", {N(1), N(0), S("gain")}, "2"},
        {"daw_clip_get", {N(1), N(0), S("offset")}, "1"},
        {"daw_clip_get", {N(1), N(0), S("notes")}, "0"},
        {"daw_clip_get", {N(1), N(0), S("audio")}, "1"},
        {"daw_clip_notes", {N(0), N(0)}, "[0, 1, 60, 0.5, 0, 0.5, 0.5]"},
        {"daw_clip_notes", {N(1), N(0)}, "[]"},
        {"daw_clip_set", {N(0), N(0), S("len"), N(0.1)}, "()"},
        {"daw_clip_get", {N(0), N(0), S("len")}, "0.25"},
        {"daw_clip_set", {N(0), N(0), S("loop"), N(0.2)}, "()"},
        {"daw_clip_get", {N(0), N(0), S("loop")}, "0"},
        {"daw_clip_set", {N(0), N(0), S("start"), N(-3)}, "()"},
        {"daw_clip_get", {N(0), N(0), S("start")}, "0"},
        {"daw_clip_set", {N(0), N(0), S("start"), N(-INFINITY)}, "()"},
        {"daw_clip_get", {N(0), N(0), S("start")}, "0"},
        {"daw_clip_set", {N(0), N(0), S("gain"), N(3)}, "()"},
        {"daw_clip_get", {N(0), N(0), S("gain")}, "0"},
        {"daw_clip_set", {N(1), N(0), S("pitch"), N(-30)}, "()"},
        {"daw_clip_get", {N(1), N(0), S("pitch")}, "-24"},
        {"daw_clip_set_name", {N(0), N(1), S("Bee")}, "()"},
        {"daw_clip_name", {N(0), N(1)}, "'Bee'"},
        {"daw_clip_dup", {N(0), N(1), N(-2)}, "2"},
        {"daw_clip_get", {N(0), N(2), S("start")}, "0"},
        {"daw_clip_name", {N(0), N(2)}, "'Bee'"},
        {"daw_clip_dup", {N(0), N(9), N(1)}, "-1"},
        {"daw_clip_dup", {N(0), N(0), N(kNaN)}, "-1"},
        {"daw_clip_remove", {N(0), N(0)}, "()"},
        {"daw_clip_count", {N(0)}, "2"},
        {"daw_clip_name", {N(0)}, "'Bee'"},
        // Effect chains: negative picks the master chain, -0.5 reads as track 0.
        {"daw_fx_count", {N(-1)}, "1"},
        {"daw_fx_count", {N(-0.5)}, "2"},
        {"daw_fx_count", {N(1)}, "0"},
        {"daw_fx_count", {N(2)}, "0"},
        {"daw_fx_name", {N(0)}, "'Echo'"},
        {"daw_fx_name", {N(0), N(1)}, "'Chorus'"},
        {"daw_fx_name", {N(0), N(5)}, "''"},
        {"daw_fx_params", {N(-1)}, "['ratio', 4, 'attack', 0.5]"},
        {"daw_fx_params", {N(0), N(3)}, "[]"},
        {"daw_fx_bypassed", {N(-1)}, "true"},
        {"daw_fx_bypassed", {N(0)}, "false"},
        {"daw_fx_bypassed", {N(3)}, "false"},
    });
}

TEST_F(DawBuiltins, TempoAndLoop) {
    check({
        {"daw_set_bpm", {N(10)}, "()"}, {"daw_bpm", {}, "20"},
        {"daw_set_bpm", {N(500)}, "()"}, {"daw_bpm", {}, "400"},
        {"daw_set_bpm", {S("90")}, "()"}, {"daw_bpm", {}, "90"},
        {"daw_set_bpm", {N(kNaN)}, "()"}, {"daw_bpm", {}, "90"},
        {"daw_secs_at", {N(-3)}, "0"},
        {"daw_secs_at", {N(3)}, "2"},
        {"daw_tempo_points", {}, "[]"},
        {"daw_set_loop", {N(1)}, "()"},
        {"daw_loop_on", {}, "true"}, {"daw_loop_start", {}, "0"}, {"daw_loop_end", {}, "16"},
        {"daw_set_loop", {N(1), N(8), N(8)}, "()"},
        {"daw_loop_start", {}, "8"}, {"daw_loop_end", {}, "8.25"},
        {"daw_set_loop", {N(0), N(-2), N(4)}, "()"},
        {"daw_loop_on", {}, "false"}, {"daw_loop_start", {}, "0"}, {"daw_loop_end", {}, "4"},
        {"daw_set_loop", {N(1), N(-INFINITY), N(4)}, "()"},
        {"daw_loop_on", {}, "false"}, {"daw_loop_start", {}, "0"},
        {"daw_dirty", {}, "true"},  // from the bpm
        {"daw_rev", {}, "4"},
    });

    ProjectDoc& p = daw_project();
    p.tempo_bpm = 120;
    p.tempo_map = {{0, 60}, {4, 120}};
    EXPECT_EQ(show("daw_secs_at", {N(8)}), "6");
    EXPECT_EQ(show("daw_tempo_points"), "[0, 60, 4, 120]");
    p.tempo_map = {{4, 120}, {2, 60}};
    EXPECT_EQ(tempo_map_seconds(p, 8), 4);
    p.tempo_map.clear();
    EXPECT_EQ(tempo_map_seconds(p, 8), 4);
}

TEST_F(DawBuiltins, TransportFollowsTheClock) {
    ProjectDoc& p = daw_project();
    ClipDoc clip;
    clip.start = 0;
    clip.len = 2;
    p.tracks.resize(1);
    p.tracks[0].clips = {clip};
    // Without the loop the end is max(2, 4) + 4 = 8 beats, 4 s at 120 bpm.
    call("daw_play");
    EXPECT_TRUE(daw_engine().playing);
    at_ms(1500);
    EXPECT_EQ(show("daw_position"), "3");
    call("daw_play", {N(1)});  // already playing: nothing changes
    EXPECT_EQ(daw_state().play_from_ms, base_ms_);
    at_ms(4000);
    EXPECT_EQ(show("daw_playing"), "true");
    EXPECT_EQ(show("daw_position"), "8");
    at_ms(4001);
    EXPECT_EQ(show("daw_playing"), "false");
    EXPECT_EQ(show("daw_position"), "0");
    EXPECT_TRUE(daw_engine().playing);  // the engine plays on until a stop

    // Loop 0..4 from beat 0: 3 s later is beat 6, wrapped to 2.
    call("daw_set_loop", {N(1), N(0), N(4)});
    call("daw_seek", {N(0)});
    at_ms(5000);
    call("daw_play");
    at_ms(8000);
    EXPECT_EQ(show("daw_position"), "2");
    EXPECT_EQ(daw_state().play_from_ms, base_ms_ + 8000);
    at_ms(8500);
    EXPECT_EQ(show("daw_position"), "3");

    // Seeking while playing restarts the engine there; a NaN seek changes nothing.
    call("daw_seek", {N(-4)});
    EXPECT_EQ(show("daw_position"), "0");
    EXPECT_EQ(daw_engine().playhead, 0);
    call("daw_seek", {N(1.5)});
    call("daw_seek", {N(kNaN)});
    EXPECT_EQ(show("daw_position"), "1.5");
    EXPECT_EQ(daw_engine().playhead, 1.5);

    call("daw_pause");
    EXPECT_FALSE(daw_engine().playing);
    at_ms(20000);
    EXPECT_EQ(show("daw_position"), "1.5");
    EXPECT_EQ(show("daw_playing"), "false");
    call("daw_play");
    call("daw_stop");
    EXPECT_EQ(show("daw_position"), "0");

    // The tempo map: 2 beats at 60 bpm, then 240 bpm.
    p.loop_on = false;
    p.tempo_map = {{2, 240}};
    p.tempo_bpm = 60;
    at_ms(30000);
    call("daw_play");
    at_ms(33000);  // 2 s to beat 2, then 1 s at 4 beats a second
    EXPECT_EQ(show("daw_position"), "6");
}

TEST_F(DawBuiltins, SaveAndLoadOnACard) {
    load_small();
    // Without a card.
    EXPECT_EQ(show("daw_project_save_as", {S("music/small.json")}), "false");
    EXPECT_EQ(show("daw_status"), "'Saving needs storage (no SD card driver on the Pi yet)'");
    call("daw_set_project_path", {S("")});
    EXPECT_EQ(show("daw_project_save"), "false");
    EXPECT_EQ(show("daw_status"), "'No project path yet -- use Save As'");

    board::host_sdcard_attach_memory(2048 + veskfs::kFsAreaSectors);
    board::HostCardSectors mbr;
    mbr[0].fill(0);
    mbr[0][510] = 0x55;
    mbr[0][511] = 0xAA;
    board::host_sdcard_restore(mbr);
    veskfs::storage_forget();
    veskfs::storage_mount();

    call("daw_set_project_name", {S("On the card")});
    EXPECT_EQ(show("daw_project_save_copy", {S("music/copy.json")}), "true");
    EXPECT_EQ(show("daw_status"), "'Saved music/copy.json'");
    EXPECT_EQ(show("daw_project_path"), "''");
    EXPECT_EQ(show("daw_dirty"), "true");
    uint64_t rev = daw_state().revision;
    EXPECT_EQ(show("daw_project_save_as", {S("music/small.json")}), "true");
    EXPECT_EQ(show("daw_project_path"), "'music/small.json'");
    EXPECT_EQ(show("daw_dirty"), "false");
    EXPECT_EQ(daw_state().revision, rev);
    EXPECT_EQ(show("daw_project_save"), "true");
    EXPECT_EQ(show("daw_project_save", {S("..")}), "false");
    EXPECT_EQ(show("daw_status"), "'Could not write ..'");

    std::string saved = project_to_json();
    auto bytes = runtime::read_file("music/small.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), saved);
    call("daw_new");
    EXPECT_EQ(show("daw_project_load", {S("music/small.json")}), "true");
    EXPECT_EQ(project_to_json(), saved);
    EXPECT_EQ(show("daw_project_name"), "'On the card'");

    // A broken document leaves the project as it was.
    runtime::file_write("music/bad.json", "{\"tracks\": [{\"clips\": [{\"start\": 1}]}]}");
    EXPECT_EQ(show("daw_project_load", {S("music/bad.json")}), "0");
    EXPECT_EQ(show("daw_status"), "'Open failed: music/bad.json: missing field `len` at line 1 column 35'");
    EXPECT_EQ(project_to_json(), saved);

    board::host_sdcard_detach();
    veskfs::storage_forget();
}
