// The Orvane import: a small game folder with the earlier game's layout imported on the
// writable fake, every written file against reviewed copies under
// tests/editor/ref/orvane/ (VESK_UPDATE_REFS=1 writes them), and the tables of the
// story order, dialogue, voice and music readers and the builders.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor/commands.h"
#include "editor/import/import.h"
#include "editor/import/ov_builders.h"
#include "editor/import/ov_decorate.h"
#include "editor/import/ov_story.h"
#include "editor/scene_files.h"
#include "import_fixture.h"
#include "reference_file.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace editor;
using Order = std::vector<std::string>;

namespace {

constexpr std::string_view kGame = kOrvaneGame;

// Columns are addressed by row, not by node id: an id read from "id" or "par" must first be turned
// into a row. The value comes back as displayed text, so a numeric id compares as a string.
std::string col(std::string_view column, double row) { return rt::display(rt::list_get(rt::nk(column), row)); }
double coln(std::string_view column, double row) { return rt::to_num(rt::list_get(rt::nk(column), row)); }
// Here i is the clip's position in the clip list, so the indices used below depend on the order in
// which a builder adds its clips.
std::string clip(double i, std::string_view field) { return rt::display(rt::clip_get(i, field)); }
double clipn(double i, std::string_view field) { return rt::to_num(rt::clip_get(i, field)); }

class OrvaneTest : public ImportFolderTest {
protected:
    // With app_root at "ed" the project lands in ed/projects/Orvane, the path expect_reference
    // reads from. Tests that need another game folder, or a failing import, skip this and set
    // app_root themselves.
    void fixture() {
        put_text("app_root", "ed");
        host_write("ed/assets/font.ttf", "editor font");
        orvane_game();
    }
    // The same relative path names both sides: the file written into the project on the fake, and
    // its reviewed copy in the "orvane" reference set.
    void expect_reference(std::string_view rel) {
        expect_reference_file("orvane", rel, host_read("ed/projects/Orvane/" + std::string(rel)));
    }
};

// The writable fake with sound output whose every sample lasts 4 s.
class SoundPlatform : public rt::Platform {
public:
    // Holds a reference and owns nothing, so the wrapped platform must outlive this object.
    explicit SoundPlatform(rt::Platform& files) : files_(files) {}
    // Answers just the three audio operations and hands the rest to the wrapped platform, so that
    // looking up voice files and saving scenes still reach the fake folder.
    runtime::Value call(rt::PlatOp op, std::span<const runtime::Value> args) override {
        if (op == rt::PlatOp::has_audio) return runtime::Value::boolean(true);
        // The same handle serves for whatever sample is loaded, which is enough because the
        // duration below does not depend on it.
        if (op == rt::PlatOp::sample_load) return rt::num(1);
        if (op == rt::PlatOp::sample_duration) return rt::num(4);
        return files_.call(op, args);
    }

private:
    rt::Platform& files_;
};

}  // namespace

// Runs the import through the editor command, with the folder taken from pick_path, while the
// later tests call the importer or its builders directly.
TEST_F(OrvaneTest, ImportByteForByte) {
    fixture();
    put_text("pick_path", std::string(kGame));
    do_action("project.import_go");
    // The 9 lines are the entries of ov_scene checked below: 3 for intro, 2 for chapter1, 1 for
    // bonus, 1 for finale3 and 2 for post_level1. Its 5 distinct ids are the cutscenes.
    EXPECT_EQ(text("status"),
              "Orvane imported: 5 cutscenes, 9 voiced lines, title + menus, hub cathedral. run_original.bat plays "
              "the original.");
    EXPECT_EQ(text("proj_title"), "Orvane - VeskDev Edition");
    // This is the order of collection, not of the story: the headers of the dialogue file come
    // first, then post_level1, which has no header there. The line before the first header and the
    // one under "Lost Chapter" have no entry.
    EXPECT_EQ(list("ov_scene"), (Order{"intro", "intro", "intro", "chapter1", "chapter1", "bonus", "finale3",
                                       "post_level1", "post_level1"}));
    // The title scene is the one left open when the import ends.
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Title");
    for (std::string_view f : {"scenes/intro.vscene", "scenes/post_level1.vscene", "scenes/chapter1.vscene",
                               "scenes/bonus.vscene", "scenes/finale3.vscene", "scenes/title_bg.vscene",
                               "scenes/menu_bg.vscene", "scenes/hub.vscene", "scenes/title.vscene",
                               "scenes/menu.vscene",
                               "scenes/levels.vscene", "scenes/multiplayer.vscene", "scenes/options.vscene",
                               "veskdev.toml", "run_original.bat", "run_original.sh"})
        expect_reference(f);
    // host_read answers "<missing>" for a file that does not exist, so these two checks prove
    // absence. The refused header "Lost Chapter" must not produce a scene.
    EXPECT_EQ(host_read("ed/projects/Orvane/scenes/level.vscene"), "<missing>");
    EXPECT_EQ(host_read("ed/projects/Orvane/scenes/lostchapter.vscene"), "<missing>");
}

// The expected chain is intro, post_level1, chapter1, finale3, menu. The bonus leads to the menu
// as well, and no other scene leads to the bonus.
TEST_F(OrvaneTest, NextScenesSkipTheBonus) {
    fixture();
    import_orvane(kGame);
    struct Case {
        std::string_view id, next;
    } cases[] = {{"intro", "scenes/post_level1.vscene"},   {"post_level1", "scenes/chapter1.vscene"},
                 {"chapter1", "scenes/finale3.vscene"},    {"bonus", "scenes/menu.vscene"},
                 {"finale3", "scenes/menu.vscene"}};
    for (const Case& c : cases) {
        // An assertion, because after a failed open the next check would read "next" from whatever
        // scene was open before.
        ASSERT_TRUE(open_scene("ed/projects/Orvane/scenes/" + std::string(c.id) + ".vscene"));
        EXPECT_EQ(rt::display(rt::sc_get("next", rt::text(""))), c.next) << c.id;
    }
}

// The folder to import is the very folder the new project would be made in. The import has to
// refuse it before it writes a project file or collects a line of dialogue.
TEST_F(OrvaneTest, StopsWhereTheProjectCannotBeMade) {
    put_text("app_root", "ed");
    host_write("ed/projects/Orvane/cutscenes_dialog.txt", "Intro\n");
    host_write("ed/projects/Orvane/game/voice/intro/00_king_en.wav", "RIFF");
    import_game("ed/projects/Orvane");
    EXPECT_EQ(text("status"), "Could not create ed/projects/Orvane");
    EXPECT_EQ(host_read("ed/projects/Orvane/veskdev.toml"), "<missing>");
    EXPECT_EQ(list("ov_scene").size(), 0u);
}

// Built on the plain EditorTest instead of the folder fixture, so the project folder cannot be
// made. The scene that was open and the unset project title must both survive the failed import.
TEST_F(EditorTest, OrvaneImportStopsWithoutFolders) {
    put_text("app_root", "ed");
    rt::sc_new(rt::text("Mine"), rt::text("3d"));
    import_orvane("anywhere");
    EXPECT_EQ(text("status"), "Could not create ed/projects/Orvane");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Mine");
    EXPECT_EQ(text("proj_title"), "<absent>");
}

TEST_F(OrvaneTest, NamesAndStoryOrder) {
    // Letters are lowered, and spaces and punctuation vanish, but "post" and "level" end up joined
    // by an underscore. "Post Level 12345" keeps four digits and gives post_level1234. The "Ä"
    // drops out, leaving rger2, and a header of dashes gives an empty id.
    struct Id {
        std::string_view header, id;
    } ids[] = {{"Intro", "intro"},          {"Chapter 1", "chapter1"}, {"Post-Level 1", "post_level1"},
               {"Post Level 12345", "post_level1234"}, {"FINALE 3!", "finale3"}, {"-----", ""}, {"Ärger 2", "rger2"}};
    for (const Id& c : ids) EXPECT_EQ(ov_scene_id(c.header), c.id) << c.header;
    // The intro goes to the front, and post_level1 lands between the intro and the first chapter1,
    // with repeated entries kept. Where there is no chapter1, post_level1 goes to the end, as
    // chapter2 does.
    struct Insert {
        Order order;
        std::string_view id;
        Order want;
    } inserts[] = {{{}, "intro", {"intro"}},
                   {{"chapter1", "bonus"}, "intro", {"intro", "chapter1", "bonus"}},
                   {{"intro", "chapter1", "chapter1"}, "post_level1", {"intro", "post_level1", "chapter1", "chapter1"}},
                   {{"intro"}, "post_level1", {"intro", "post_level1"}},
                   {{"intro"}, "chapter2", {"intro", "chapter2"}}};
    for (const Insert& c : inserts) EXPECT_EQ(ov_insert_scene(c.order, c.id), c.want) << c.id;
    // Some ids have a title of their own; other chapters and finales get a word and their number,
    // cut to three digits (chapter12345 gives "Chapter 123"). An id that fits neither, such as
    // post_level2, comes back unchanged.
    struct Title {
        std::string_view id, title;
    } titles[] = {{"intro", "Intro - the poem in the snow globe"},
                  {"bonus", "Bonus - the leftover note"},
                  {"post_level1", "Prelude - the festival of first notes"},
                  {"chapter12", "Chapter 12"},
                  {"chapter12345", "Chapter 123"},
                  {"finale1", "Finale 1"},
                  {"post_level2", "post_level2"}};
    for (const Title& c : titles) EXPECT_EQ(ov_title(c.id), c.title) << c.id;
    // The role is the form used in voice file names: trimmed, lowered, inner spaces as
    // underscores, so "Old Man" matches 01_old_man_en.wav.
    EXPECT_EQ(ov_role("  Old Man "), "old_man");
    EXPECT_EQ(ov_role("KING"), "king");
    // Pads to the two-digit line number that starts a voice file name, as in 00_narrator_en.wav;
    // from 10 on nothing is added.
    EXPECT_EQ(ov_two(0), "00");
    EXPECT_EQ(ov_two(9), "09");
    EXPECT_EQ(ov_two(10), "10");
}

// The speakers come from the numbered English voice files: narrator, king and old_man. The "zh"
// file and the king_en.wav without a number add no speaker, which is why every case below expects
// three lines.
TEST_F(OrvaneTest, LinesVoicesAndMusic) {
    game("game/voice/intro/00_narrator_en.wav", "");
    game("game/voice/intro/01_king_en.wav", "");
    game("game/voice/intro/02_old_man_en.wav", "");
    game("game/voice/intro/03_king_zh.wav", "");
    game("game/voice/intro/king_en.wav", "");
    std::string g(kGame);
    struct Case {
        std::string module;
        Order lines;
    } cases[] = {
        {"x == 1 { [\"One one\", \"Two two\", \"Three\"] }",
         {"Narrator: One one", "King: Two two", "Old man: Three"}},
        // Blocks of 2, 4 and 6 texts: 6 is more than 3 roles + 2, so the 4 wins.
        {"== 1 { [\"a1a\", \"b2b\"] } == 1 { [\"c3c\", \"d4d\", \"e5e\", \"f6f\"] } "
         "== 1 { [\"g1g\", \"h2h\", \"i3i\", \"j4j\", \"k5k\", \"l6l\"] }",
         {"Narrator: c3c", "King: d4d", "Old man: e5e"}},
        // Short texts do not count; a block without "]" gives nothing.
        {"== 1 { [\"\", \", \", \"Fine text\"] } == 1 { \"Lost one\" ", {"Narrator: Fine text", "King: ", "Old man: "}},
        {"", {"Narrator: ", "King: ", "Old man: "}},
    };
    for (const Case& c : cases) {
        // The lines of the previous case would otherwise still be in the list that is compared
        // below.
        rt::list_clear("ov_lines");
        if (c.module.empty()) host_write(g + "/game/scenes/intro.vesk", "");
        else game("game/scenes/intro.vesk", c.module);
        // The count follows the voice files, not the texts: an empty module still gives 3 lines,
        // with nothing after the speaker's name. A surplus text, such as "f6f" or the fourth of a
        // chosen block, gets no line.
        EXPECT_EQ(ov_lines_from_module(g, "intro"), 3);
        EXPECT_EQ(list("ov_lines"), c.lines) << c.module;
    }
    // This id has neither a voice folder nor a scene module, so there is nothing to make a line
    // from.
    EXPECT_EQ(ov_lines_from_module(g, "missing"), 0);

    game("music/intro_theme.wav", "");
    game("music/boss.wav", "");
    game("music/Theme.WAV", "");
    game("music/notes.txt", "");
    // A folder whose name ends in .wav, made directly on disk: it must not be taken for a track.
    mkdir(folder.host_path(g + "/music/extra.wav").c_str(), 0755);
    // The suffix matches in either case, so Theme.WAV counts and notes.txt does not. The capital T
    // sorts before the lowercase names.
    EXPECT_EQ(ov_music_stems(g), (Order{"Theme", "boss", "intro_theme"}));
    game("game/scenes/intro.vesk", "say(\"intro_theme\")\nplay(\"boss\")\n");
    // In both modules the winner is the track the text names first, although it stands second in
    // the list passed in. The order of that list therefore does not decide.
    EXPECT_EQ(ov_scene_music(g, "intro", {"boss", "intro_theme"}), g + "/music/intro_theme.wav");
    game("game/scenes/intro.vesk", "load(boss_data)\nx = intro_theme\n");
    EXPECT_EQ(ov_scene_music(g, "intro", {"intro_theme", "boss"}), g + "/music/boss.wav");
    EXPECT_EQ(ov_scene_music(g, "nothere", {"boss"}), "");
    EXPECT_EQ(ov_music_file(g, "boss"), g + "/music/boss.wav");
    // The path is returned just for a track that exists; without a Main_Menu file the answer is an
    // empty string.
    EXPECT_EQ(ov_music_file(g, "Main_Menu"), "");
}

TEST_F(OrvaneTest, CutsceneClipsAndTiming) {
    // "prologue" has no chapter dressing, so the builder's own clips stand.
    put_text("proj_root", "p");
    // The content does not matter: the file is there so that the folder p/scenes exists for the
    // builder to save into.
    host_write("p/scenes/keep", "");
    std::string g(kGame);
    // The 01 counts lines within the scene. " KING : Time: now" is the third entry pushed below
    // but the second of "prologue", so it gets this file; the later "King: again" would be number
    // 04 and has no voice.
    game("game/voice/prologue/01_king_en.wav", "RIFF");
    for (auto [scene, line] : {std::pair{"prologue", "Narrator: Long ago"}, {"chapter1", "King: elsewhere"},
                               {"prologue", " KING : Time: now"}, {"prologue", "Queen: I hear it."},
                               {"prologue", "King Lear: 12345678901234567890"}, {"prologue", "King: again"}}) {
        // The two lists run in parallel: entry i of ov_scene names the scene that line i of
        // ov_lines belongs to, so they must be pushed together.
        rt::list_push("ov_scene", rt::text(scene));
        rt::list_push("ov_lines", rt::text(line));
    }
    EXPECT_EQ(ov_build_cutscene(g, "prologue", "scenes/next.vscene", {}), 5);
    double king = rt::nd_find_name(rt::text("King")), queen = rt::nd_find_name(rt::text("Queen"));
    // Clips refer to a node by id, while nd_find_name gives a row, hence the conversion before the
    // comparison.
    std::string king_id = col("id", king), queen_id = col("id", queen);
    EXPECT_TRUE(rt::list_get(rt::nk("col"), king).is_none());
    EXPECT_EQ(col("tag", queen), "queen");
    // Dialog and camera clips alternate; lines of other scenes are skipped.
    struct Want {
        // A line is split at its first colon and both halves are trimmed, so "Time: now" stays
        // whole. "King Lear" matches no cast member and gets the same wide orbit as the Narrator,
        // with node 0. The King's two lines get different shots, a follow and then an orbit.
        std::string_view speaker, said, voice, cam_kind, cam_c, node;
    } want[] = {{"Narrator", "Long ago", "", "orbit", "0,-2,0,9,0.22,0.1", "0"},
                {"KING", "Time: now", "games/orvane-vesk/game/voice/prologue/01_king_en.wav", "follow",
                 "1.2,-1.6,4.2,0.12", king_id},
                {"Queen", "I hear it.", "", "orbit", "0,-1.2,0,3.6,0.08,0.06", queen_id},
                {"King Lear", "12345678901234567890", "", "orbit", "0,-2,0,9,0.22,0.1", "0"},
                {"King", "again", "", "orbit", "0,-1.5,0,5,0.18,0.12", king_id}};
    // The first line starts 1.2 s into the scene, and each further one 0.25 s after the previous
    // line ends. Line n is clip 2 * n and its camera clip follows directly.
    double t = 1.2;
    for (size_t n = 0; n < 5; n++) {
        EXPECT_EQ(clip(2 * n, "a"), want[n].speaker);
        EXPECT_EQ(clip(2 * n, "b"), want[n].said);
        EXPECT_EQ(clip(2 * n, "c"), want[n].voice);
        EXPECT_EQ(clip(2 * n + 1, "kind"), want[n].cam_kind) << n;
        EXPECT_EQ(clip(2 * n + 1, "c"), want[n].cam_c) << n;
        EXPECT_EQ(clip(2 * n + 1, "node"), want[n].node) << n;
        EXPECT_NEAR(clipn(2 * n, "t"), t, 1e-9);
        t += clipn(2 * n, "d") + 0.25;
    }
    // Without sound output a 20-character text lasts 3.3 s.
    EXPECT_NEAR(clipn(6, "d"), 3.3, 1e-9);
    // After the loop t already includes the 0.25 s gap behind the last line; the scene runs
    // another 1.5 s from there.
    EXPECT_NEAR(rt::to_num(rt::sc_get("len", rt::num(0))), t + 1.5, 1e-9);
    // Five lines give 10 clips, and the 4 frame clips, which a scene without lines has too, make
    // 14. The "end" clip comes last.
    EXPECT_EQ(rt::clip_count(), 14);
    EXPECT_EQ(clip(13, "kind"), "end");

    // A voice file on a platform with sound: the line lasts the sample plus 0.35 s.
    SoundPlatform sound(folder);
    // Puts the sound platform in place for the rest of the test. It is declared after the platform
    // it uses, so it is destroyed first.
    host::UsePlatform use_sound(sound);
    ov_build_cutscene(g, "prologue", "", {});
    // Clip 2 is the King's voiced line: 4 + 0.35. The Narrator's line has no voice file, so even
    // with sound it keeps the length from its 8 characters, 2.64 s.
    EXPECT_NEAR(clipn(2, "d"), 4.35, 1e-9);
    EXPECT_NEAR(clipn(0, "d"), 8 * 0.055 + 2.2, 1e-9);

    // No lines: the frame clips alone, L = 2.7.
    EXPECT_EQ(ov_build_cutscene(g, "empty", "", {}), 0);
    // 1.2 s before the first line plus 1.5 s after the last, with nothing between.
    EXPECT_NEAR(rt::to_num(rt::sc_get("len", rt::num(0))), 2.7, 1e-9);
    EXPECT_EQ(rt::clip_count(), 4);
}

TEST_F(OrvaneTest, MenusAndBackdrops) {
    put_text("proj_root", "p");
    host_write("p/scenes/keep", "");
    std::string g(kGame);
    // One call writes the title, menu, levels and options scenes, so each has to be opened from
    // disk before it is checked.
    ov_build_menus(g, {"intro", "post_level1", "chapter1"});
    // No logo, no music: two title nodes and len 10.
    ASSERT_TRUE(open_scene("p/scenes/title.vscene"));
    EXPECT_EQ(rt::nd_count(), 2);
    EXPECT_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 10);
    EXPECT_EQ(rt::display(rt::sc_get("music", rt::text("?"))), "");
    ASSERT_TRUE(open_scene("p/scenes/levels.vscene"));
    Order labels, actions;
    for (double r = 0; r < rt::nd_count(); r++)
        if (col("kind", r) == "button") {
            labels.push_back(col("txt", r));
            actions.push_back(col("scr", r));
        }
    // The hub comes first and "back" last, with the story scenes between them in the order given,
    // under their lowered ov_title names. The actions below must line up with these labels one to
    // one.
    EXPECT_EQ(labels, (Order{"hub cathedral (walk)", "intro - the poem in the snow globe",
                             "prelude - the festival of first notes", "chapter 1", "back"}));
    EXPECT_EQ(actions, (Order{"goto:scenes/hub.vscene", "goto:scenes/intro.vscene", "goto:scenes/post_level1.vscene",
                              "goto:scenes/chapter1.vscene", "back"}));
    ASSERT_TRUE(open_scene("p/scenes/menu.vscene"));
    // Row 1 of the menu starts the story: at the intro wherever it stands in the order, else at
    // the first scene, and at the hub when the order is empty. The table of first scenes below
    // covers these three cases.
    EXPECT_EQ(col("scr", 1), "goto:scenes/intro.vscene");
    EXPECT_EQ(col("scr", 0).find(';'), std::string::npos);
    for (double i = 0; i < 7; i++) {
        // Rows are 46 apart, from 202 for the first to 478 for the seventh.
        EXPECT_EQ(coln("py", i), 202 + 46 * i);
        EXPECT_EQ(coln("col", i), rt::c_mix(rt::c_pal(i), 0, 0.25));
    }
    ASSERT_TRUE(open_scene("p/scenes/options.vscene"));
    // nd_find_name gives -1 when no node has the name.
    EXPECT_EQ(rt::nd_find_name(rt::text("Hint")), -1);
    struct First {
        Order order;
        std::string_view action;
    } firsts[] = {{{"chapter1", "chapter2"}, "goto:scenes/chapter1.vscene"},
                  {{"chapter1", "intro"}, "goto:scenes/intro.vscene"},
                  {{}, "goto:scenes/hub.vscene"}};
    for (const First& f : firsts) {
        ov_build_menus(g, f.order);
        ASSERT_TRUE(open_scene("p/scenes/menu.vscene"));
        EXPECT_EQ(col("scr", 1), f.action);
    }
    // Music: the title takes Main_Menu when Orvane.wav is missing.
    game("music/Main_Menu.wav", "");
    ov_build_menus(g, {});
    ASSERT_TRUE(open_scene("p/scenes/title.vscene"));
    EXPECT_EQ(rt::display(rt::sc_get("music", rt::text(""))), g + "/music/Main_Menu.wav");

    ov_build_title_bg(g);
    // Read without opening a file: the builder leaves the scene it has made open.
    EXPECT_EQ(rt::nd_count(), 14);
    EXPECT_EQ(rt::nd_find_name(rt::text("Ground")), -1);
    EXPECT_EQ(rt::nd_find_name(rt::text("Spawn")), -1);
    ov_build_menu_bg(g);
    EXPECT_EQ(rt::nd_count(), 6);
    EXPECT_EQ(rt::key_count(), 102);
    EXPECT_NEAR(coln("py", rt::nd_find_name(rt::text("Chain light 2"))), 5.197, 1e-3);
    // Opened from the saved file this time, to show that the camera settings reach the disk.
    ASSERT_TRUE(open_scene("p/scenes/menu_bg.vscene"));
    EXPECT_EQ(rt::to_num(rt::sc_get("camzd", rt::num(0))), 22);
    // The fallback is 1, so a missing camyaw cannot pass for a stored 0.
    EXPECT_EQ(rt::to_num(rt::sc_get("camyaw", rt::num(1))), 0);
}

namespace {

// A cutscene-like scene: Ground, King, Queen and a dialog clip between two camera clips.
struct Cast {
    // Rows, as nd_add returns them, not ids; they hold only while no node is put before them or
    // removed.
    double king, queen;
};
Cast cast_scene() {
    rt::sc_clear();
    // A marker: a chapter id without dressing must leave this "?" standing.
    rt::sc_set("bg", rt::text("?"));
    rt::nd_add(rt::text("plane"), rt::text("Ground"), 0);
    double king = rt::nd_add(rt::text("model"), rt::text("King"), 0);
    double queen = rt::nd_add(rt::text("model"), rt::text("Queen"), 0);
    rt::clip_add(rt::text("camera"), 1, 2, rt::text("follow"), rt::text(""), rt::text(""), rt::text("x"), 2,
                 rt::text("linear"));
    // Placed at index 1, between the camera clips, so that a decorator which rewrites every clip
    // instead of just the camera ones is noticed.
    rt::clip_add(rt::text("dialog"), 1, 2, rt::text("say"), rt::text("King"), rt::text("Hi"), rt::text(""), 2,
                 rt::text("linear"));
    rt::clip_add(rt::text("camera"), 3, 2, rt::text("orbit"), rt::text(""), rt::text(""), rt::text("y"), 0,
                 rt::text("linear"));
    return {king, queen};
}

}  // namespace

TEST_F(OrvaneTest, ChapterDressing) {
    // Totals, including the 3 nodes and 3 clips the cast starts with. Ids without dressing
    // therefore expect 3, 0, 3 and "?"; "Intro" is among them because ids are matched by exact
    // case. finale9 expects the same figures as finale2.
    struct Case {
        std::string_view id;
        double nodes, keys, clips;
        std::string_view bg;
    } cases[] = {
        {"intro", 7, 4, 3, "131596"},         {"post_level1", 6, 0, 3, "4594750"},
        {"chapter1", 24, 0, 3, "792112"},     {"chapter2", 24, 2, 3, "197390"},
        {"chapter3", 12, 5, 5, "1182238"},    {"chapter4", 25, 130, 3, "0"},
        {"chapter5", 7, 3, 9, "2621500"},    {"chapter6", 16, 258, 3, "1050138"},
        {"chapter7", 10, 56, 3, "132112"},    {"chapter8", 11, 43, 3, "15487096"},
        {"finale1", 9, 51, 3, "394252"},      {"finale2", 11, 153, 3, "394252"},
        {"finale3", 12, 153, 4, "394252"},    {"finale9", 11, 153, 3, "394252"},
        {"bonus", 12, 75, 4, "263178"},       {"Intro", 3, 0, 3, "?"},
        {"chapter9", 3, 0, 3, "?"},           {"", 3, 0, 3, "?"},
    };
    for (const Case& c : cases) {
        // Decorating changes the open scene, so every id needs a new cast or the counts would add
        // up.
        Cast cast = cast_scene();
        ov_decorate("orv", c.id, cast.king, cast.queen, 10);
        EXPECT_EQ(rt::nd_count(), c.nodes) << c.id;
        EXPECT_EQ(rt::key_count(), c.keys) << c.id;
        EXPECT_EQ(rt::clip_count(), c.clips) << c.id;
        EXPECT_EQ(rt::display(rt::sc_get("bg", rt::text("?"))), c.bg) << c.id;
        // The dialogue clip keeps every column.
        EXPECT_EQ(rt::display(rt::clip_get(1, "c")), "") << c.id;
        EXPECT_EQ(rt::display(rt::clip_get(1, "kind")), "say") << c.id;
    }
    // The intro reframes camera clips but keeps their kind; the bonus follows the Coda.
    Cast cast = cast_scene();
    ov_decorate("orv", "intro", cast.king, cast.queen, 10);
    EXPECT_EQ(rt::display(rt::clip_get(0, "kind")), "follow");
    EXPECT_EQ(rt::display(rt::clip_get(0, "c")), "0,-3,2,12,0.18,0.12");
    EXPECT_EQ(rt::display(rt::clip_get(0, "node")), "0");
    EXPECT_EQ(coln("sx", cast.king), 6);
    cast = cast_scene();
    ov_decorate("orv", "bonus", cast.king, cast.queen, 10);
    EXPECT_EQ(rt::display(rt::clip_get(2, "kind")), "follow");
    EXPECT_EQ(rt::display(rt::clip_get(2, "node")), col("id", rt::nd_find_name(rt::text("Coda"))));
    EXPECT_EQ(coln("vis", cast.queen), 0);
    // Chapter 5's flashes stop at 0.6 len.
    for (auto [len, flashes] : {std::pair{3.0, 0}, {10.0, 3}}) {
        cast = cast_scene();
        ov_decorate("orv", "chapter5", cast.king, cast.queen, len);
        // The limit is 1.8 s for a length of 3, too early for a flash, and 6 s for a length of 10,
        // which leaves room for three.
        int seen = 0;
        for (double i = 0; i < rt::clip_count(); i++) seen += rt::display(rt::clip_get(i, "kind")) == "flash";
        EXPECT_EQ(seen, flashes) << len;
    }
    // Chapter 7 renames the ground; a spin over len 0 leaves one key.
    cast = cast_scene();
    ov_decorate("orv", "chapter7", cast.king, cast.queen, 0);
    EXPECT_EQ(col("name", 0), "Star sea");
    double wheel_id = rt::to_num(rt::list_get(rt::nk("id"), rt::nd_find_name(rt::text("Galaxy wheel"))));
    // Keys are looked up by node id, not row. The remaining key holds the end of the spin, 0.3 of
    // a full turn or about 1.885.
    EXPECT_EQ(rt::to_num(rt::key_get(rt::key_at(wheel_id, "ry", 0), "v")), 0.3 * 6.2831853);
    cast = cast_scene();
    ov_decorate("orv", "chapter2", cast.king, cast.queen, 10);
    double eye = rt::nd_find_name(rt::text("The eye"));
    // "par" holds the parent's id, so it is compared with the eye's id and not with its row.
    EXPECT_EQ(col("par", rt::nd_find_name(rt::text("Grin"))), col("id", eye));
    EXPECT_EQ(col("src", rt::nd_find_name(rt::text("Old palace"))), "orv/game/palace.vmesh");
    EXPECT_EQ(rt::display(rt::sc_get("ex", rt::text(""))), "fog=20,30,80,22,70");
}

TEST_F(OrvaneTest, HubCathedral) {
    put_text("proj_root", "p");
    host_write("p/scenes/keep", "");
    std::string g(kGame);
    // Without the music file the scene keeps no music; with it, the joined path.
    for (bool with_music : {false, true}) {
        // The pass without music has to come first, since the file stays in the folder once
        // written.
        if (with_music) game("music/Orvane.wav", "RIFF");
        ov_build_hub(g);
        ASSERT_TRUE(open_scene("p/scenes/hub.vscene"));
        EXPECT_EQ(rt::display(rt::sc_get("music", rt::text(""))), with_music ? g + "/music/Orvane.wav" : "");
    }
    // From here on the checks read the hub of the second pass, which is still open.
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Hub Cathedral");
    struct Case {
        std::string_view name, kind, tag;
        // An a of -1 means "not checked", because 0 is a real value for the triggers; an empty txt
        // is skipped in the same way.
        double px, pz, sx, a;
        std::string_view txt;
    } cases[] = {
        {"Wall N-left", "box", "solid", -148, -256, 108, -1, ""},
        {"East corridor S", "box", "solid", 608, 41, 352, -1, ""},
        {"Pillar 1", "box", "solid", 120 * std::cos(0.3927), 120 * std::sin(0.3927), 14, -1, ""},
        {"Ceiling", "plane", "", 0, 0, 300, -1, ""},
        {"Orb", "actor", "player", 0, -40, 0.9, -1, ""},
        {"West wing", "trigger", "zone", -250, 0, 40, 0,
         "say:West wing - the levels beyond are generated by the original game (proc_gen_level.vesk)"},
        {"Court", "trigger", "zone", 0, 40, 24, 1, "cutscene:scenes/chapter1.vscene"},
        {"Back to the menu", "trigger", "zone", 0, -240, 40, 0, "say:Esc returns to the menu"},
        {"Camera", "camera", "", 0, 0, 0, -1, "Orb"},
    };
    for (const Case& c : cases) {
        double row = rt::nd_find_name(rt::text(c.name));
        // A missing node gives row -1, which must not be used to read the columns below.
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(col("kind", row), c.kind) << c.name;
        // The tag, position and size in the camera's table entry are fillers; just its kind and
        // txt are compared.
        if (c.kind != "camera") {
            EXPECT_EQ(col("tag", row), c.tag) << c.name;
            // Pillar 1 stands on a circle of radius 120, at about (110.87, 45.92), so its place is
            // compared with a tolerance.
            EXPECT_NEAR(coln("px", row), c.px, 1e-4) << c.name;
            EXPECT_NEAR(coln("pz", row), c.pz, 1e-4) << c.name;
            EXPECT_EQ(coln("sx", row), c.sx) << c.name;
        }
        if (c.a >= 0) {
            EXPECT_EQ(coln("a", row), c.a) << c.name;
        }
        if (!c.txt.empty()) {
            EXPECT_EQ(col("txt", row), c.txt) << c.name;
        }
    }
    // Two spawn points: the starter at the origin, then the orb's.
    std::vector<std::pair<double, double>> spawns;
    for (double r = 0; r < rt::nd_count(); r++)
        if (col("name", r) == "Spawn") spawns.emplace_back(coln("py", r), coln("pz", r));
    // The pairs are height and z in row order; the second has the orb's z of -40.
    EXPECT_EQ(spawns, (std::vector<std::pair<double, double>>{{0, 0}, {3, -40}}));
    int walls = 0, lanterns = 0;
    for (double r = 0; r < rt::nd_count(); r++) {
        // Counts every solid box, so the pillars, which share kind and tag with the walls, are
        // part of the 24.
        walls += col("kind", r) == "box" && col("tag", r) == "solid";
        lanterns += col("name", r).starts_with("Lantern ");
    }
    EXPECT_EQ(walls, 24);
    EXPECT_EQ(lanterns, 8);
    EXPECT_EQ(col("src", rt::nd_find_name(rt::text("Temple"))), g + "/game/palace_temple.vmesh");
}
