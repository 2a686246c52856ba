// The breakout demo's kit, stages and menus built in the scene store: the kit's edge
// cases, every stage's bricks against its grid, and the menus' nodes and actions.
#include <cctype>
#include <cmath>
#include <map>

#include "demo_nodes.h"
#include "editor/demos/breaker.h"
#include "editor/editor_keys.h"
#include "editor/scene_files.h"
#include "editor/editor_keys.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"

using namespace editor;
using namespace demo_test;

namespace {

// Runs the breakout demo's builders and reads the nodes they leave in the scene store. Single
// bricks come first, then the frame that each stage starts from, saving, the five whole stages,
// and finally the menus, which are saved and opened again from disk. The frame fills rows 0 to 91,
// so a stage's bricks start at row 92. Row indexes count from 0 and node ids from 1. Colours are
// packed with the runtime's own c_rgb, so they can be compared exactly.
double rgb(double r, double g, double b) { return rt::c_rgb(r, g, b); }

TEST_F(EditorTest, BrickNamesPlacesColoursAndOptions) {
    rt::sc_new(rt::text("t"), rt::text("3d"));
    struct Case {
        // Both are doubles because bricks can stand between cells, as at column 1.5 or row 6.5.
        double col, row;
        std::string_view kind, extra;
        std::string_view name;
        double colour;
        std::string_view ex;
    };
    // Row colours repeat after eight rows: rows 0 and 8 share one. A tough brick gets a darker row
    // colour: on row 2, 255,220,70 times 0.62 gives 158,136,43 with the fractions dropped. Steel
    // has the same colour on rows 3 and 6.5. The options text always starts with kind and row, and
    // the extra part follows only when it is not empty.
    const Case cases[] = {
        {3, 0, "normal", "", "Brick 3,0", rgb(255, 70, 110), "t=normal;row=0"},
        {0, 8, "normal", "", "Brick 0,8", rgb(255, 70, 110), "t=normal;row=8"},
        {0, 10, "normal", "", "Brick 0,10", rgb(255, 220, 70), "t=normal;row=10"},
        {0, -1, "normal", "", "Brick 0,-1", rgb(255, 110, 210), "t=normal;row=-1"},
        {1, 2, "tough", "hp=3", "Brick 1,2", rgb(158, 136, 43), "t=tough;row=2;hp=3"},
        {1.5, 3, "steel", "slide=1.6", "Brick 1.5,3", rgb(150, 158, 178), "t=steel;row=3;slide=1.6"},
        {2, 6.5, "steel", "slide=2.2", "Brick 2,6.5", rgb(150, 158, 178), "t=steel;row=6.5;slide=2.2"},
        {4, 6.5, "normal", "", "Brick 4,6.5", rgb(200, 100, 255), "t=normal;row=6.5"},
        {0, 1, "bomb", "", "Brick 0,1", rgb(215, 45, 35), "t=bomb;row=1"},
        {0, 1, "crystal", "drop=M", "Brick 0,1", rgb(140, 245, 255), "t=crystal;row=1;drop=M"},
        {0, 1, "gold", "", "Brick 0,1", rgb(255, 200, 50), "t=gold;row=1"},
        {0, 3, "Gold", "", "Brick 0,3", rgb(90, 230, 120), "t=Gold;row=3"},  // unknown kinds keep the row colour
    };
    for (const Case& c : cases) {
        // The return value is the row index of the new node, which the column checks below need.
        // The cases share one scene, so nodes pile up and the first case stays at row 0.
        double row = bkd_brick(c.col, c.row, c.kind, c.extra);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(col(row, "name"), c.name);
        EXPECT_EQ(col(row, "kind"), "box");
        EXPECT_EQ(col(row, "tag"), "brick");
        EXPECT_EQ(coln(row, "col"), c.colour);
        EXPECT_EQ(col(row, "ex"), c.ex);
        // Columns are 1.8 apart and centred on zero: column 0 lies at -6.3 and column 7 at 6.3.
        EXPECT_DOUBLE_EQ(coln(row, "px"), c.col * 1.8 - 6.3);
        EXPECT_DOUBLE_EQ(coln(row, "py"), -0.36);
        // Higher rows have a smaller pz: row 0 is at 17.8, and row 6.5 at 17.8 - 6.175 = 11.625.
        EXPECT_DOUBLE_EQ(coln(row, "pz"), 17.8 - c.row * 0.95);
        EXPECT_EQ(coln(row, "sx") * 100, 82);
        EXPECT_EQ(coln(row, "sz"), 0.4);
    }
    // The first case has column 3, and 3 * 1.8 - 6.3 is -0.9 only up to rounding, hence the
    // tolerance.
    EXPECT_NEAR(coln(0, "px"), -0.9, 1e-12);
}

TEST_F(EditorTest, StageFrame) {
    // Leftovers are planted in the undo list and the selection, so the zero lengths checked
    // further down prove that starting a stage clears both.
    rt::list_push(keys::undo, rt::text("old"));
    rt::list_push(rt::keys::sel_ids, rt::num(3));
    bkd_stage_begin("Prism Garden", 1, "PRISM GARDEN", 9.5);
    // 88 floor tiles, three walls and the paddle make 92 nodes, and the next free id is one
    // higher.
    EXPECT_EQ(rt::nd_count(), 92);
    EXPECT_EQ(field("nextid"), "93");
    EXPECT_EQ(field("name"), "Prism Garden");
    EXPECT_EQ(field("kind"), "3d");
    EXPECT_EQ(field("bg"), rt::display(rt::num(rgb(10, 6, 26))));
    EXPECT_EQ(field("amb"), "0.42");
    EXPECT_EQ(field("music"), "assets/music/stage1.wav");
    EXPECT_EQ(field("next"), "");
    // The stage number decides the beats file and the following stage: stage 1 names stage1.beats
    // and stage2.vscene. The link to the next stage is kept in these options, while the scene's
    // own next field stays empty.
    EXPECT_EQ(field("ex"),
              "mode=brick;stage=1;title=PRISM GARDEN;field=-7.2,7.2,19.2;speed=9.5;beats=assets/music/stage1.beats;"
              "next=scenes/stage2.vscene;shade=1;rim=0.16;rimcol=150,190,255");
    EXPECT_EQ(rt::list_len(keys::undo), 0);
    EXPECT_EQ(rt::list_len(rt::keys::sel_ids), 0);
    // The floor: 88 tiles, column by column, a checkerboard starting dark.
    std::vector<double> tiles = rows_where("name", "Floor");
    ASSERT_EQ(tiles.size(), 88u);
    // 88 matches ending at row 87 mean that the tiles fill rows 0 to 87 without a gap, so the
    // fixed indexes below are valid.
    EXPECT_EQ(tiles.back(), 87);
    EXPECT_NEAR(coln(0, "px"), -6.3, 1e-9);
    EXPECT_NEAR(coln(0, "pz"), -0.6, 1e-9);
    EXPECT_EQ(coln(0, "py"), 0.08);
    EXPECT_EQ(coln(0, "col"), rgb(20, 18, 48));
    // Tiles are 1.8 apart both ways, eight columns of eleven. Tile 1 is the next one in the first
    // column, tile 11 starts the second column, and tile 87 ends the last at -0.6 + 10 * 1.8 =
    // 17.4.
    EXPECT_NEAR(coln(1, "pz"), 1.2, 1e-9);
    EXPECT_EQ(coln(1, "col"), rgb(26, 22, 60));
    EXPECT_NEAR(coln(11, "px"), -4.5, 1e-9);
    EXPECT_EQ(coln(11, "col"), rgb(26, 22, 60));
    EXPECT_NEAR(coln(87, "px"), 6.3, 1e-9);
    EXPECT_NEAR(coln(87, "pz"), 17.4, 1e-9);
    const std::string_view fixed[][3] = {
        {"Wall L", "wall", "89"}, {"Wall R", "wall", "90"}, {"Wall back", "wall", "91"}, {"Paddle", "paddle", "92"}};
    // The four fixed nodes follow the tiles directly; their ids are one above their row index, so
    // row 88 has id 89.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(col(88 + i, "name"), fixed[i][0]);
        EXPECT_EQ(col(88 + i, "tag"), fixed[i][1]);
        EXPECT_EQ(col(88 + i, "id"), fixed[i][2]);
    }
    EXPECT_EQ(coln(88, "col"), rgb(70, 40, 110));
    EXPECT_EQ(coln(89, "col"), rgb(40, 60, 120));
    EXPECT_EQ(coln(91, "sx"), 1.3);
    // The editor's view is set along with the stage; 8.4 is halfway between the first and last
    // tile centres, (-0.6 + 17.4) / 2.
    EXPECT_EQ(rt::get(editor::keys::ed_tz), 8.4);
    EXPECT_EQ(rt::get(editor::keys::ed_pitch), 0.86);
    EXPECT_EQ(rt::get(editor::keys::ed_dist), 17);

    // A whole speed is written without decimals, so 11 gives speed=11 where 9.5 gave speed=9.5.
    bkd_stage_begin("X", 4, "X", 11);
    EXPECT_NE(field("ex").find(";speed=11;"), std::string::npos);
    EXPECT_NE(field("ex").find(";next=scenes/stage5.vscene;"), std::string::npos);
    // Stage 5 is the last, so its next entry is present but empty.
    bkd_stage_begin("X", 5, "X", 11.5);
    EXPECT_NE(field("ex").find(";next=;shade=1"), std::string::npos);
    // Each start replaces the scene instead of adding to it, so the next id is 93 again after
    // three calls.
    EXPECT_EQ(field("nextid"), "93");
}

TEST_F(FolderEditorTest, StageSaveJoinsTheProjectRoot) {
    struct Case {
        // The root as the project stores it, the file expected on the host, and the entry expected
        // in the scene list, where empty means no entry.
        std::string_view root, written, listed;
    };
    // A slash at the end of the root is not doubled in the path. Listed paths are relative to the
    // root; with an empty root the file is still written, but the list stays empty.
    const Case cases[] = {
        {"game", "game/scenes/stage3.vscene", "scenes/stage3.vscene"},
        {"other/", "other/scenes/stage3.vscene", "scenes/stage3.vscene"},
        {"", "scenes/stage3.vscene", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        rt::put(keys::proj_root, rt::text(c.root));
        // Two cases expect the same entry, so the list is emptied to show that each save adds its
        // own.
        rt::list_clear(keys::proj_scenes);
        rt::put(keys::proj_root, rt::text(c.root));
        rt::plat_mkdir(rt::text(rt::p_join(c.root, "scenes")));
        bkd_stage_begin("Steel Orbit", 3, "STEEL ORBIT", 10.5);
        EXPECT_TRUE(bkd_save(3));
        EXPECT_EQ(text("status"), "Saved stage3.vscene");
        // The scene is serialized after the save, so this also fails if saving changes the open
        // scene once the file is written.
        EXPECT_EQ(host_read(c.written), rt::sc_serialize());
        EXPECT_EQ(list("proj_scenes"), c.listed.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{std::string(c.listed)});
    }
}

TEST_F(EditorTest, StageSaveOnTheImage) {
    rt::put(keys::proj_root, rt::text("projects/VeskBreaker"));
    bkd_stage_begin("Prism Garden", 1, "PRISM GARDEN", 9.5);
    EXPECT_FALSE(bkd_save(1));
    EXPECT_EQ(text("status"), "Could not write projects/VeskBreaker/scenes/stage1.vscene (this runtime is read-only)");
    // A failed write must not tie the scene to a file, so its path stays empty.
    EXPECT_EQ(field("path"), "");
}

// The bricks of a stage as rows of letters (N normal, T tough, S steel, B bomb, C crystal,
// G gold, "-" empty), bricks off the whole cells listed by name apart.
struct Grid {
    // One string of eight letters per brick row, indexed by row and then by column.
    std::vector<std::string> rows;
    // Each entry is the brick's name, a space and its full options, in node order.
    std::vector<std::string> off_grid;
};

// Turns positions back into cells by reversing the placement formula: px -0.9 gives (-0.9 + 6.3) /
// 1.8 = column 3. A brick whose result is not within 1e-6 of whole numbers, or whose row lies
// outside the grid, goes to off_grid; pz 11.625 gives row 6.5 and ends up there.
Grid brick_grid(int nrows) {
    // The lookup below uses at(), so a kind that is not listed here throws and fails the test
    // instead of leaving a blank cell.
    static const std::map<std::string, char> letter = {{"normal", 'N'}, {"tough", 'T'}, {"steel", 'S'},
                                                      {"bomb", 'B'},   {"crystal", 'C'}, {"gold", 'G'}};
    Grid g{std::vector<std::string>(nrows, "--------"), {}};
    for (double r : rows_where("tag", "brick")) {
        std::string ex = col(r, "ex");
        // Skips the two characters of "t=" and stops at the first semicolon: "t=steel;row=3" gives
        // "steel".
        std::string kind = ex.substr(2, ex.find(';') - 2);
        double c = (coln(r, "px") + 6.3) / 1.8, row = (17.8 - coln(r, "pz")) / 0.95;
        int ci = int(std::lround(c)), ri = int(std::lround(row));
        // The comparison allows for rounding in the division, and the row test keeps the index
        // into g.rows valid.
        if (std::fabs(c - ci) > 1e-6 || std::fabs(row - ri) > 1e-6 || ri < 0 || ri >= nrows) {
            g.off_grid.push_back(col(r, "name") + " " + ex);
            continue;
        }
        // The cell must still be empty, because a second brick would overwrite the first letter
        // and the grid could look right with one brick too many.
        EXPECT_EQ(g.rows[ri][ci], '-') << "two bricks in one cell: " << col(r, "name");
        g.rows[ri][ci] = letter.at(kind);
    }
    return g;
}

// What each brick's options hold beyond kind and row, by stage, kind and row.
std::string expected_extra(int stage, char kind, double row) {
    switch (stage) {
        case 2:
        case 4: return kind == 'T' ? ";hp=2" : "";
        // Stage 3 goes by row alone: the whole top row has hp=3, its two gold corners included,
        // and row 3 holds the sliding steel.
        case 3: return row == 0 ? ";hp=3" : row == 3 ? ";slide=1.6" : "";
        // The kinds are tested before the row; row 6.5 of this stage holds only the two sliding
        // steel bricks.
        case 5: return kind == 'T' ? ";hp=2" : kind == 'C' ? ";drop=M" : row == 6.5 ? ";slide=2.2" : "";
        default: return "";
    }
}

TEST_F(EditorTest, StagesAgainstTheirGrids) {
    struct Stage {
        bool (*build)();
        int number;
        // The count includes the 92 frame nodes: stage 1 has six full rows of eight bricks, so 92
        // + 48 = 140.
        double nodes;
        std::vector<std::string> grid;
        std::vector<std::string> off_grid;
    };
    // Row 0 is the top string. Bricks between cells appear only in the second list, so stage 3
    // shows an empty row 3 in its grid and names three sliding bricks apart.
    const Stage stages[] = {
        {bkd_stage1, 1, 140, {"NNNNNNNN", "NNNNNNNN", "NCNNNNCN", "NNNNNNNN", "NNNCCNNN", "NNNNNNNN", "--------"}, {}},
        {bkd_stage2, 2, 126, {"---GG---", "---TT---", "--TNNT--", "--TBBT--", "-TNNNNT-", "TBBBBBBT", "TNNNNNNT"}, {}},
        {bkd_stage3,
         3,
         135,
         {"GTTTTTTG", "NNNNNNNN", "SSS--SSS", "--------", "NNNNNNNN", "NNCNNCNN", "S------S"},
         {"Brick 1.5,3 t=steel;row=3;slide=1.6", "Brick 3.5,3 t=steel;row=3;slide=1.6",
          "Brick 5.5,3 t=steel;row=3;slide=1.6"}},
        {bkd_stage4, 4, 148, {"TTTTTTTT", "BNBNBNBN", "NBNBNBNB", "BNBNBNBN", "NBNBNBNB", "BNBNBNBN", "CNNNNNNC"}, {}},
        {bkd_stage5,
         5,
         130,
         {"---TT---", "--TGGT--", "TTGCCGTT", "-TGCCGT-", "--TGGT--", "-TT--TT-", "S-B--B-S", "SS----SS"},
         {"Brick 2,6.5 t=steel;row=6.5;slide=2.2", "Brick 5,6.5 t=steel;row=6.5;slide=2.2"}},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.number);
        // The returned bool is left unchecked, as only the nodes in the store matter here. Each
        // build replaces the scene before it, so the counts do not add up.
        s.build();
        EXPECT_EQ(rt::nd_count(), s.nodes);
        Grid g = brick_grid(int(s.grid.size()));
        EXPECT_EQ(g.rows, s.grid);
        EXPECT_EQ(g.off_grid, s.off_grid);
        for (double r : rows_where("tag", "brick")) {
            std::string ex = col(r, "ex");
            std::string row_text = ex.substr(ex.find(";row=") + 5);
            // stod stops at the first character that is not part of the number, so "6.5;slide=2.2"
            // gives 6.5.
            double row = std::stod(row_text);
            // The first letter of the kind is enough, since the six kinds start with different
            // letters.
            char kind = std::toupper(ex[2]);
            // The row is written again through display, which checks the form of the number too:
            // row 3 has to read "3", not "3.0".
            std::string want_start = ex.substr(0, ex.find(";row=")) + ";row=" + rt::display(rt::num(row));
            EXPECT_EQ(ex, want_start + expected_extra(s.number, kind, row)) << col(r, "name");
        }
    }
}

TEST_F(EditorTest, StageBrickOrder) {
    auto brick_names = [] {
        std::vector<std::string> out;
        // Starts after the frame, so index 0 of the result is the stage's first brick.
        for (double r = 92; r < rt::nd_count(); r++) out.push_back(col(r, "name"));
        return out;
    };
    bkd_stage3();
    std::vector<std::string> names = brick_names();
    // Stage 3 is laid column by column. Column 0 goes from row 2 to row 4 because its row 3 is
    // empty, and the two corner bricks of row 6 come at the very end.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"Brick 0,0", "Brick 0,1", "Brick 0,2", "Brick 0,4", "Brick 0,5"}));
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"Brick 0,6", "Brick 7,6"}));
    EXPECT_EQ(col(92, "id"), "93");
    bkd_stage4();
    EXPECT_EQ(brick_names()[0], "Brick 0,0");
    EXPECT_EQ(col(92, "ex"), "t=tough;row=0;hp=2");
    // Stage 4 is laid row by row: eight bricks fill rows 92 to 99 of the store, so 100 is the
    // first brick of the second row.
    EXPECT_EQ(col(100, "ex"), "t=bomb;row=1");
    bkd_stage5();
    // The first three cells of the top row are empty, so the first brick stands in column 3.
    EXPECT_EQ(col(92, "name"), "Brick 3,0");
    EXPECT_NEAR(coln(92, "px"), -0.9, 1e-12);
    EXPECT_EQ(col(92, "ex"), "t=tough;row=0;hp=2");
    // Row 129 is the last of 130 nodes. Its pz is 17.8 - 6.5 * 0.95, so a sliding brick ends the
    // stage.
    EXPECT_EQ(coln(129, "pz"), 11.625);
    EXPECT_EQ(field("ex"),
              "mode=brick;stage=5;title=VESK STAR;field=-7.2,7.2,19.2;speed=11.5;beats=assets/music/stage5.beats;"
              "next=;shade=1;rim=0.16;rimcol=150,190,255");
}

struct MenuNode {
    std::string_view kind, name, txt, scr;
    double px, py, w, h, a;
    std::string_view anc;
};

// Compares by position, so the order of the nodes counts as well as their values. The count is
// asserted first because the loop reads one row per expected node; on a mismatch only this
// function returns, and the caller goes on with its next scene.
void expect_menu(const std::vector<MenuNode>& want) {
    ASSERT_EQ(rt::nd_count(), double(want.size()));
    for (size_t i = 0; i < want.size(); i++) {
        const MenuNode& m = want[i];
        double r = double(i);
        SCOPED_TRACE(std::string(m.name));
        EXPECT_EQ(col(r, "id"), std::to_string(i + 1));
        EXPECT_EQ(col(r, "kind"), m.kind);
        EXPECT_EQ(col(r, "name"), m.name);
        EXPECT_EQ(col(r, "txt"), m.txt);
        EXPECT_EQ(col(r, "scr"), m.scr);
        EXPECT_EQ(coln(r, "px"), m.px);
        EXPECT_EQ(coln(r, "py"), m.py);
        EXPECT_EQ(coln(r, "w"), m.w);
        EXPECT_EQ(coln(r, "h"), m.h);
        EXPECT_EQ(coln(r, "a"), m.a);
        EXPECT_EQ(col(r, "anc"), m.anc);
        // Style and panel colour are the same throughout the menus, so they are checked here by
        // kind and have no column in the table.
        if (m.kind == "button") {
            EXPECT_EQ(col(r, "ex"), "style=text");
        }
        if (m.kind == "panel") {
            EXPECT_EQ(coln(r, "col"), rgb(8, 5, 24));
        }
    }
}

TEST_F(FolderEditorTest, BreakoutMenus) {
    rt::put(keys::proj_root, rt::text("p"));
    rt::plat_mkdir(rt::text("p/scenes"));
    EXPECT_TRUE(bkd_menus());
    // The list keeps the order in which the menus were saved.
    EXPECT_EQ(list("proj_scenes"), (std::vector<std::string>{"scenes/title.vscene", "scenes/select.vscene",
                                                             "scenes/gameover.vscene", "scenes/victory.vscene"}));
    // Shared by the buttons that begin a run from stage 1: PLAY, TRY AGAIN and PLAY AGAIN. The
    // variable is set before the jump.
    const std::string_view again = "set:newrun=1;goto:scenes/stage1.vscene";
    struct Scene {
        std::string_view file, name, ex;
        std::vector<MenuNode> nodes;
    };
    // A node's name is the first 18 characters of its text, so long labels are cut mid-word and "A
    // checkerboard of " keeps its trailing space. In the stage list each button is 92 below the
    // last, from 170 to 538, and its label sits 12 lower than the button.
    const Scene scenes[] = {
        {"title",
         "Title",
         "bg3d=scenes/stage5.vscene;bgspin=0.05;bgzd=2",
         {{"panel", "Band", "", "", 0, 110, 1280, 200, 0.55, "tc"},
          {"label", "VESK BREAKER", "VESK BREAKER", "", 0, 130, 1280, 92, 84, "tc"},
          {"label", "a stellar 3-D brea", "a stellar 3-D breakout made with VeskDev", "", 0, 240, 1280, 26, 18, "tc"},
          {"panel", "Band", "", "", 0, -40, 1280, 270, 0.55, "bc"},
          {"button", "PLAY", "PLAY", again, 0, -250, 320, 44, 20, "bc"},
          {"button", "STAGE SELECT", "STAGE SELECT", "goto:scenes/select.vscene", 0, -196, 320, 44, 20, "bc"},
          {"button", "QUIT", "QUIT", "quit", 0, -142, 320, 44, 20, "bc"},
          {"label", "mouse / A D / arro",
           "mouse / A D / arrows / stick move     click / SPACE launch + fire     P pause", "", 0, -70, 1280, 22, 14,
           "bc"}}},
        {"select",
         "Stage select",
         "bg3d=scenes/stage2.vscene;bgspin=0.04;bgzd=2",
         {{"panel", "Band", "", "", 0, 0, 1280, 720, 0.62, "tl"},
          {"label", "STAGE SELECT", "STAGE SELECT", "", 0, 70, 1280, 54, 46, "tc"},
          {"button", "1   PRISM GARDEN", "1   PRISM GARDEN", "set:newrun=1;goto:scenes/stage1.vscene", 200, 170, 400,
           44, 20, "tl"},
          {"label", "Rainbow rows and a", "Rainbow rows and a few crystals. Every crystal drops a power-up.", "", 620,
           182, 560, 23, 15, "tl"},
          {"button", "2   NEON PYRAMID", "2   NEON PYRAMID", "set:newrun=1;goto:scenes/stage2.vscene", 200, 262, 400,
           44, 20, "tl"},
          {"label", "Tough walls around", "Tough walls around a core of bombs. Gold at the top.", "", 620, 274, 560,
           23, 15, "tl"},
          {"button", "3   STEEL ORBIT", "3   STEEL ORBIT", "set:newrun=1;goto:scenes/stage3.vscene", 200, 354, 400,
           44, 20, "tl"},
          {"label", "Steel you cannot b", "Steel you cannot break without a fireball, and a sliding row.", "", 620,
           366, 560, 23, 15, "tl"},
          {"button", "4   BOMB GARDEN", "4   BOMB GARDEN", "set:newrun=1;goto:scenes/stage4.vscene", 200, 446, 400,
           44, 20, "tl"},
          {"label", "A checkerboard of ", "A checkerboard of bombs. Start a chain reaction.", "", 620, 458, 560, 23,
           15, "tl"},
          {"button", "5   VESK STAR", "5   VESK STAR", "set:newrun=1;goto:scenes/stage5.vscene", 200, 538, 400, 44,
           20, "tl"},
          {"label", "The final star: go", "The final star: gold, crystal and moving steel.", "", 620, 550, 560, 23,
           15, "tl"},
          {"button", "BACK", "BACK", "goto:scenes/title.vscene", 200, 640, 200, 44, 20, "tl"}}},
        {"gameover",
         "Game over",
         "bg3d=scenes/stage4.vscene;bgspin=0.03;bgzd=2",
         {{"panel", "Band", "", "", 0, 140, 1280, 380, 0.62, "tc"},
          {"label", "GAME OVER", "GAME OVER", "", 0, 160, 1280, 78, 70, "tc"},
          {"label", "SCORE  {$score}", "SCORE  {$score}", "", 0, 270, 1280, 38, 30, "tc"},
          {"label", "HI-SCORE  {$hi}", "HI-SCORE  {$hi}", "", 0, 320, 1280, 28, 20, "tc"},
          {"label", "{$newhi}", "{$newhi}", "", 0, 360, 1280, 30, 22, "tc"},
          {"button", "TRY AGAIN", "TRY AGAIN", again, 0, 420, 320, 44, 20, "tc"},
          {"button", "TITLE", "TITLE", "goto:scenes/title.vscene", 0, 470, 320, 44, 20, "tc"}}},
        {"victory",
         "Victory",
         "bg3d=scenes/stage5.vscene;bgspin=0.08;bgzd=2",
         {{"panel", "Band", "", "", 0, 140, 1280, 380, 0.62, "tc"},
          {"label", "ALL STAGES CLEAR!", "ALL STAGES CLEAR!", "", 0, 160, 1280, 68, 60, "tc"},
          {"label", "SCORE  {$score}", "SCORE  {$score}", "", 0, 270, 1280, 38, 30, "tc"},
          {"label", "HI-SCORE  {$hi}", "HI-SCORE  {$hi}", "", 0, 320, 1280, 28, 20, "tc"},
          {"label", "{$newhi}", "{$newhi}", "", 0, 360, 1280, 30, 22, "tc"},
          {"button", "PLAY AGAIN", "PLAY AGAIN", again, 0, 420, 320, 44, 20, "tc"},
          {"button", "TITLE", "TITLE", "goto:scenes/title.vscene", 0, 470, 320, 44, 20, "tc"}}},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(std::string(s.file));
        // Reading the saved file back checks writing and loading together. It is asserted because,
        // after a failed open, the checks below would read whichever scene was still in the store.
        ASSERT_TRUE(open_scene("p/scenes/" + std::string(s.file) + ".vscene"));
        EXPECT_EQ(field("name"), s.name);
        EXPECT_EQ(field("kind"), "2d");
        EXPECT_EQ(field("music"), "assets/music/title.wav");
        EXPECT_EQ(field("bg"), rt::display(rt::num(rgb(10, 6, 26))));
        EXPECT_EQ(field("ex"), s.ex);
        expect_menu(s.nodes);
    }
    // The colours that tell the two result scenes apart.
    EXPECT_EQ(coln(1, "col"), rgb(110, 210, 255));
    // The loop leaves its last scene open, so these rows belong to victory: 4 is the {$newhi}
    // label and 6 the TITLE button. Another order in the table would change what is read here.
    EXPECT_EQ(coln(4, "col"), rgb(255, 110, 210));
    EXPECT_EQ(coln(6, "col"), rgb(150, 160, 210));
}

}  // namespace
