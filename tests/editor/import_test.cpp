// The project importer: the generic import of a fixture game folder against reviewed
// copies under tests/editor/ref/import/ (VESK_UPDATE_REFS=1 writes them), the refusals,
// the launchers run by a real shell, the title menu's rows and the node and key makers.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor/commands.h"
#include "editor/import/import.h"
#include "editor/import/ov_makers.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "import_fixture.h"
#include "reference_file.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace editor;

namespace {

// Display text of one node column at a row. nk turns the column's name into the list that holds
// it, so every column shares the same row numbers. Where a test cares that a cell has no value at
// all, it checks is_none on the raw list_get value instead.
std::string col(std::string_view column, double row) { return rt::display(rt::list_get(rt::nk(column), row)); }
double coln(std::string_view column, double row) { return rt::to_num(rt::list_get(rt::nk(column), row)); }
// Takes a key's index, as key_at or the key makers return it, not a node's row or id.
double kv(double i) { return rt::to_num(rt::key_get(i, "v")); }

// Fixture for the imports that have to create folders. ImportStopsWhereFoldersCannotBeMade uses
// plain EditorTest instead, because it needs that step to fail.
class ImportTest : public ImportFolderTest {
protected:
    // A game "games/Kart" beside an editor folder "ed".
    void generic_fixture() {
        // Projects are created under app_root, which is why the tests look for results in
        // ed/projects/.
        put_text("app_root", "ed");
        host_write("ed/assets/font.ttf", "editor font");
        kart_game();
    }
    // rel serves twice, as the name of the reviewed copy and as the path inside ed/projects/Kart,
    // so this works only after generic_fixture and an import of games/Kart.
    void expect_reference(std::string_view rel) {
        expect_reference_file("import", rel, host_read("ed/projects/Kart/" + std::string(rel)));
    }
};

}  // namespace

// Runs the import as the editor does: the folder goes into pick_path, the action is dispatched,
// and the outcome is read back from the status and proj_ keys. The gallery is then reopened from
// its written file, so the node checks cover what was saved.
TEST_F(ImportTest, GenericImportByteForByte) {
    generic_fixture();
    put_text("proj_author", "The Orvane team (original game), rebuilt with VeskDev");  // an earlier import's
    put_text("pick_path", "games/Kart");
    do_action("project.import_go");
    EXPECT_EQ(text("status"), "Imported Kart: 12 models in the gallery, assets indexed, run_original.bat written");
    EXPECT_EQ(text("proj_root"), "ed/projects/Kart");
    EXPECT_EQ(text("proj_source"), "games/Kart");
    EXPECT_EQ(text("proj_start"), "scenes/title.vscene");
    // The line break on each side makes this match only a whole, empty author line. The name
    // stored above must therefore be dropped, not carried into the new project.
    EXPECT_NE(host_read("ed/projects/Kart/veskdev.toml").find("\nauthor=\n"), std::string::npos);
    for (std::string_view f :
         {"scenes/gallery.vscene", "scenes/title.vscene", "veskdev.toml", "run_original.bat", "run_original.sh"})
        expect_reference(f);
    // The game's images, sounds and scripts are indexed; the unknown file is not.
    std::vector<std::string> paths = list("as_path");
    EXPECT_NE(std::find(paths.begin(), paths.end(), "games/Kart/image/logo.png"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "games/Kart/game/kart.vesk"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "games/Kart/notes.bin"), paths.end());
    // The gallery: 12 models in rows of four, the player after them.
    ASSERT_TRUE(open_scene("ed/projects/Kart/scenes/gallery.vscene"));
    std::vector<double> models;
    for (double r = 0; r < rt::nd_count(); r++)
        if (col("kind", r) == "model") models.push_back(r);
    // An ASSERT, because the fixed indexes and back() below would read outside the vector if
    // models were missing.
    ASSERT_EQ(models.size(), 12u);
    // Index 4 opens the second row of four and index 11 closes the third. Their places fit a
    // spacing of 5 both ways: x runs -7.5, -2.5, 2.5, 7.5, and z is 5 for the second row and 10
    // for the third.
    EXPECT_EQ(coln("px", models[4]), -7.5);
    EXPECT_EQ(coln("pz", models[4]), 5);
    EXPECT_EQ(coln("px", models[11]), 7.5);
    EXPECT_EQ(coln("pz", models[11]), 10);
    double last = rt::nd_count() - 1;
    EXPECT_EQ(col("name", last), "Player");
    EXPECT_EQ(col("tag", last), "player");
    EXPECT_GT(last, models.back());
    bool ship = false;
    // The upper-case extension must still count as a model. It is cut from the node's name, while
    // src keeps the file's exact spelling.
    for (double r : models) ship = ship || (col("name", r) == "Ship" && col("src", r) == "games/Kart/a/Ship.GLB");
    EXPECT_TRUE(ship);
}

TEST_F(ImportTest, ProjectNames) {
    struct Case {
        std::string_view path, name;
    } cases[] = {{"C:\\Games\\Kart\\", "Kart"}, {"/home/u/kart", "kart"}, {"kart", "kart"},
                 {"a//b//", "b"},               {"/", ""},              {"\\\\", ""}};
    // The name is the last non-empty part, with either slash as separator and letter case kept.
    // "a//b//" gives "b", and a path made only of slashes gives an empty name, which
    // import_generic refuses.
    for (const Case& c : cases) EXPECT_EQ(import_project_name(c.path), c.name) << c.path;
}

TEST_F(ImportTest, RefusedFolders) {
    put_text("app_root", "ed");
    host_write("ed/projects/Kart/main.vesk", "fn main() {}\n");
    host_write("games/Solo/main.vesk", "fn main() {}\n");
    // Not a folder, nothing picked.
    for (std::string_view path : {"", "games/None"}) {
        import_game(path);
        EXPECT_EQ(text("status"), "Pick the game's folder") << path;
    }
    // A game kept as the would-be project folder is not written over.
    import_game("ed/projects/Kart");
    // The picked folder's name is Kart, so the project would land in ed/projects/Kart, the very
    // folder that holds the game.
    EXPECT_EQ(text("status"), "Could not create ed/projects/Kart");
    // "<absent>" stands for a state key that was not set and "<missing>" for a file that does not
    // exist; together they show that the refusal left nothing behind.
    EXPECT_EQ(text("proj_root"), "<absent>");
    EXPECT_EQ(host_read("ed/projects/Kart/veskdev.toml"), "<missing>");
    // A path with no name part would make the projects folder the project.
    import_generic("/");
    EXPECT_EQ(text("status"), "Pick the game's folder");
    EXPECT_EQ(text("proj_root"), "<absent>");
}

// The default platform (the image) cannot create folders: the import stops at proj_create
// with the open scene and the project keys as they were.
TEST_F(EditorTest, ImportStopsWhereFoldersCannotBeMade) {
    host::host_folder_card_remove();
    // A real folder, so the import gets past the folder check and fails only when creating the
    // project. Its last part becomes the project's name in the status. The mkdir result is ignored
    // since an earlier run may have left the folder there.
    std::string dir = testing::TempDir() + "vesk_import_game";
    mkdir(dir.c_str(), 0755);
    put_text("app_root", "ed");
    // A named scene with one node, so that replacing or clearing it would show in the checks
    // below.
    rt::sc_new(rt::text("Mine"), rt::text("3d"));
    rt::nd_add(rt::text("cube"), rt::text("Box"), 0);
    import_generic(dir);
    EXPECT_EQ(text("status"), "Could not create ed/projects/vesk_import_game");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Mine");
    EXPECT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(text("proj_source"), "<absent>");
    EXPECT_EQ(list("as_path").size(), 0u);
}

TEST_F(ImportTest, LauncherTexts) {
    // Slashes turned for Windows, "%" doubled, the interpreter kept inside its quotes.
    EXPECT_EQ(import_bat_text("C:/Games/100%/Kart", "game/main.vesk", "C:/Tools & Co/vesk.exe"),
              "@echo off\r\nrem Plays the original game from its own folder.\r\n"
              "cd /d \"C:\\Games\\100%%\\Kart\"\r\nset \"VESK=C:\\Tools & Co\\vesk.exe\"\r\n"
              "if not exist \"%VESK%\" set VESK=vesk\r\n\"%VESK%\" run --interp game\\main.vesk %*\r\n"
              "if errorlevel 1 pause\r\n");
    // A double quote or a line break would end the quoted string or the line in the batch file.
    // Either one, in the folder or in the interpreter path, yields an empty text rather than a
    // broken launcher.
    for (std::string_view bad : {"a\"b", "a\rb", "a\nb"}) {
        EXPECT_EQ(import_bat_text(bad, "main.vesk", "vesk"), "");
        EXPECT_EQ(import_bat_text("C:/g", "main.vesk", bad), "");
    }
    // The shell text keeps forward slashes and takes the interpreter from the VESK environment
    // variable, falling back to vesk. The quoted "$@" passes each argument through whole, spaces
    // included.
    EXPECT_EQ(import_sh_text("C:/Games/Kart", "game/main.vesk"),
              "#!/usr/bin/env sh\ncd \"C:/Games/Kart\"\n${VESK:-vesk} run --interp game/main.vesk \"$@\"\n");

    // Entry file: main.vesk first; none gives no launchers. The interpreter: the setting,
    // then the built one beside the editor's folder, then "vesk".
    put_text("app_root", "tools/ed");
    // Launchers are written to proj_root; the keep file only brings that folder into being.
    put_text("proj_root", "p");
    host_write("p/keep", "");
    host_write("g1/main.vesk", "");
    host_write("g1/game/main.vesk", "");
    host_write("g2/game/main.vesk", "");
    // g3 exists but is empty, so the absent launchers come from the lack of an entry file and not
    // from a bad folder.
    mkdir(folder.host_path("g3").c_str(), 0755);
    import_write_run_original("g3");
    EXPECT_EQ(host_read("p/run_original.sh"), "<missing>");
    EXPECT_EQ(host_read("p/run_original.bat"), "<missing>");
    // g1 has both entry files and the one at its root wins. Nothing is built and vesk_exe is unset
    // here, so the interpreter falls to plain "vesk".
    import_write_run_original("g1");
    EXPECT_NE(host_read("p/run_original.sh").find("--interp main.vesk "), std::string::npos);
    EXPECT_NE(host_read("p/run_original.bat").find("set \"VESK=vesk\"\r\n"), std::string::npos);
    // app_root is tools/ed, so the built interpreter is looked for under its parent, tools.
    host_write("tools/vesk/target/release/vesk.exe", "");
    import_write_run_original("g2");
    EXPECT_NE(host_read("p/run_original.sh").find("--interp game/main.vesk "), std::string::npos);
    EXPECT_NE(host_read("p/run_original.bat").find("set \"VESK=tools\\vesk\\target\\release\\vesk.exe\"\r\n"),
              std::string::npos);
    // This path does not exist, yet it is written as given and beats the built interpreter that is
    // still on disk: the setting is not checked.
    put_text("vesk_exe", "/nowhere/vesk");
    import_write_run_original("g2");
    EXPECT_NE(host_read("p/run_original.bat").find("set \"VESK=\\nowhere\\vesk\"\r\n"), std::string::npos);
}

// run_original.sh run by sh: the stub named by VESK sees the game folder, however odd
// its name, and the arguments.
TEST_F(ImportTest, ShellLauncherRunsInTheGameFolder) {
    // Inside double quotes sh still acts on the dollar sign, backquote, double quote and
    // backslash, so import_sh_text has to escape each of them for cd to reach this folder.
    std::string game = folder.root() + "/game $x `y` \"q\" \\b";
    ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
    std::string stub = folder.root() + "/stub.sh", script = folder.root() + "/run_original.sh";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // run. The stub prints its working folder, then its arguments.
    std::ofstream(stub) << "#!/bin/sh\npwd\necho \"$@\"\n";
    chmod(stub.c_str(), 0755);
    std::ofstream(script, std::ios::binary) << import_sh_text(game, "main.vesk");
    // Starting in / means the expected folder can be printed only if the script's own cd worked.
    // 2>&1 puts shell errors into the compared text.
    std::string cmd = "cd / && VESK='" + stub + "' sh '" + script + "' a b 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    char real[4096];
    ASSERT_TRUE(realpath(game.c_str(), real));
    EXPECT_EQ(out, std::string(real) + "\nrun --interp main.vesk a b\n");
}

TEST_F(ImportTest, TitleMenuRows) {
    put_text("proj_root", "p");
    host_write("p/scenes/keep", "");
    struct Case {
        std::vector<std::string> rows;
        double h;
    } cases[] = {{{}, 220}, {{"A|a", "B|b"}, 304}, {{"1|x", "2|x", "3|x", "4|x", "5"}, 430}};
    for (const Case& c : cases) {
        import_title_menu("Kart", "", c.rows, "");
        // Node 0 grows by 42 a row from 220: two rows give 220 + 84 = 304, five give 220 + 210 =
        // 430.
        EXPECT_EQ(coln("h", 0), c.h);
        EXPECT_EQ(rt::display(rt::sc_get("ex", rt::text("?"))), "");
        // Node 1 is the title or the logo and the rows start at node 2. These fixed indexes hold
        // on every pass because each call starts a fresh scene.
        EXPECT_EQ(col("name", 1), "Title");
        for (size_t i = 0; i < c.rows.size(); i++) {
            // Rows keep the same 42 step from 200, so the fifth sits at 368.
            EXPECT_EQ(coln("py", 2 + i), 200 + 42 * i);
            EXPECT_EQ(coln("col", 2 + i), rt::c_pal(i));
        }
    }
    // The row without "|" runs nothing.
    EXPECT_TRUE(rt::list_get(rt::nk("scr"), 6).is_none());
    EXPECT_EQ(col("name", rt::nd_count() - 1), "Hint");
    EXPECT_TRUE(rt::list_get(rt::nk("col"), rt::nd_count() - 1).is_none());
    // With an image the Logo node takes the title's place, and a non-empty last argument becomes
    // the scene's bg3d option.
    import_title_menu("Kart", "image/logo.png", {}, "scenes/x.vscene");
    EXPECT_EQ(col("name", 1), "Logo");
    EXPECT_EQ(col("src", 1), "image/logo.png");
    EXPECT_EQ(rt::nd_find_name(rt::text("Title")), -1);
    EXPECT_EQ(rt::display(rt::sc_get("ex", rt::text("?"))), "bg3d=scenes/x.vscene");
    EXPECT_NE(host_read("p/scenes/title.vscene"), "<missing>");
}

TEST_F(ImportTest, NodeMakers) {
    rt::sc_clear();
    double knot = ov_knot(rt::text("Ring"), 0, 1, 2, 30, 18, 7, 0.04, 1);
    EXPECT_EQ(knot, 0);
    // Rows count from 0 but ids from 1. The makers take rows while key_at and key_has take ids, so
    // row 0 here is id 1.
    EXPECT_EQ(coln("id", 0), 1);
    EXPECT_EQ(rt::to_num(rt::sc_get("nextid", rt::num(0))), 2);
    EXPECT_EQ(col("kind", 0), "knot");
    for (auto [c, v] : {std::pair{"px", 0.0}, {"py", 1}, {"pz", 2}, {"a", 30}, {"b", 18}, {"c", 7}, {"d", 0.04},
                        {"sx", 1}, {"sy", 1}, {"sz", 1}})
        EXPECT_EQ(coln(c, 0), v) << c;
    EXPECT_TRUE(rt::list_get(rt::nk("col"), 0).is_none());
    EXPECT_EQ(col("ex", 0), "rainbow=1");
    double light = ov_light(rt::text("Rim"), -6, -5, -6, rt::Value::none(), 1.8, 30);
    EXPECT_TRUE(rt::list_get(rt::nk("col"), light).is_none());
    EXPECT_EQ(coln("a", light), 1.8);
    EXPECT_EQ(coln("b", light), 30);
    EXPECT_EQ(coln("sx", light), 1);
    // The single scale 4 fills the size columns and 0.5 is the turn about Y. An empty first
    // argument leaves no leading slash in src, while "orv" below gives "orv/game/".
    double model = ov_model("", "ship", rt::text("Ship"), 1, 2, 3, 4, 0.5, rt::num(7));
    EXPECT_EQ(col("src", model), "game/ship.vmesh");
    EXPECT_EQ(coln("sz", model), 4);
    EXPECT_EQ(coln("ry", model), 0.5);
    double swarm = ov_swarm(rt::text("Dust"), 0, 0, 0, 40, 3, 1, 2, 0.3, rt::num(9), rt::text("glow=1"));
    EXPECT_EQ(col("ex", swarm), "glow=1");
    EXPECT_EQ(coln("c", swarm), 1);
    ov_palace_piece("orv", 0, 1.02, 6, 12, 0.85);
    ov_palace_piece("orv", 0, 1.02, 6, 12, 0);
    // Four nodes came before and each palace call adds five: 4 + 5 + 5 = 14. The first piece fills
    // rows 4 to 8 and the second starts at row 9, where a hue of 0 writes no options.
    EXPECT_EQ(rt::nd_count(), 14);
    EXPECT_EQ(col("name", 4), "Palace 0");
    EXPECT_EQ(col("src", 8), "orv/game/palace_p4.vmesh");
    EXPECT_EQ(col("ex", 8), "hue=0.85;gain=1.1");
    EXPECT_EQ(col("ex", 9), "");
    EXPECT_EQ(coln("ry", 9), 3.1416);
}

TEST_F(ImportTest, KeyMakers) {
    rt::sc_clear();
    double row = ov_node(rt::text("cube"), rt::text("C"), 0, 0, 0, 1, 1, 1, rt::num(1));
    // Centre (0, 0, -4), radius 6, no bob, from time 0 to 10, one turn.
    ov_orbit_keys(row, 0, 0, -4, 6, 0, 0, 10, 1);
    ov_orbit_keys(row, 0, 0, -4, 6, 0, 0, 10, 1);
    // Sixteen steps make 17 keys on px and 17 on pz, 34 in all. The second, identical call
    // replaces keys at the same times instead of doubling them.
    EXPECT_EQ(rt::key_count(), 34);
    EXPECT_NEAR(kv(rt::key_at(1, "px", 0)), 6, 1e-9);
    // A quarter of the turn: x is 0 + 6 cos 90° = 0 and z is -4 + 6 sin 90° = 2.
    EXPECT_NEAR(kv(rt::key_at(1, "px", 2.5)), 0, 1e-6);
    EXPECT_NEAR(kv(rt::key_at(1, "pz", 2.5)), 2, 1e-6);
    // One step is 10 / 16 = 0.625, so a key must sit exactly there.
    EXPECT_GE(rt::key_at(1, "px", 0.625), 0);
    EXPECT_FALSE(rt::key_has(1, "py"));
    // A bob adds py keys; equal times collapse to the last step.
    double other = ov_node(rt::text("cube"), rt::text("D"), 0, 0, 0, 1, 1, 1, rt::num(1));
    ov_orbit_keys(other, 1, 2, 3, 1, 0.5, 4, 4, 2);
    // Start and end are both 4, so all the steps share one time and leave one key each on px, py
    // and pz: 34 + 3 = 37.
    EXPECT_EQ(rt::key_count(), 37);
    EXPECT_NEAR(kv(rt::key_at(2, "px", 4)), 1 + std::cos(2 * 6.2831853), 1e-9);
    double spin = ov_node(rt::text("cube"), rt::text("S"), 0, 0, 0, 1, 1, 1, rt::num(1));
    // Two turns by time 10 end at 4π, about 12.566. The return value is the index of the closing
    // key.
    double second = ov_spin_keys(spin, 10, 2);
    EXPECT_EQ(second, rt::key_at(3, "ry", 10));
    EXPECT_NEAR(kv(second), 12.5663706, 1e-7);
    double still = ov_node(rt::text("cube"), rt::text("T"), 0, 0, 0, 1, 1, 1, rt::num(1));
    double only = ov_spin_keys(still, 0, 3);
    // The 10 long spin added two keys; this one has zero length, so its start and end merge into
    // one holding the end value: 37 + 2 + 1 = 40.
    EXPECT_EQ(rt::key_count(), 40);
    EXPECT_NEAR(kv(only), 3 * 6.2831853, 1e-9);
    EXPECT_EQ(rt::display(rt::key_get(only, "e")), "linear");
}

TEST_F(ImportTest, ViewSetsSceneAndEditorCameras) {
    rt::sc_clear();
    // One call must fill both the scene's saved camera and the editor's live one. The checks
    // sample each side: yaw and distance in the scene, target z and pitch in the editor.
    ov_view(1, 2, 3, 0.5, 0.25, 9);
    EXPECT_EQ(rt::to_num(rt::sc_get("camyaw", rt::num(0))), 0.5);
    EXPECT_EQ(rt::to_num(rt::sc_get("camzd", rt::num(0))), 9);
    EXPECT_EQ(num("ed_tz"), 3);
    EXPECT_EQ(num("ed_pitch"), 0.25);
}
