// The picture book's kit, page frame, seeded scenery and menus built in the scene store.
#include <algorithm>
#include <cmath>
#include <map>

#include "demo_nodes.h"
#include "editor/demos/breaker.h"
#include "editor/demos/demo_keys.h"
#include "editor/demos/story.h"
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

// Builds pieces, pages and menus of the picture book through the sbd_ functions and reads the
// resulting nodes back by row and column. The scene store, the state keys and the random
// generator's state are shared, so a test starts a new scene or sets the seed wherever its
// expectations need a known start. Seeded pieces are checked against numbers drawn beforehand from
// the same seed, whole pages against ranges and tag counts. The save and menu tests work on a
// writable folder, and the menu test opens the written scenes again.
double rgb(double r, double g, double b) { return rt::c_rgb(r, g, b); }

// The numbers rand gives from the seed on, drawn with the state put back afterwards.
std::vector<double> draws_from(uint64_t seed, int n) {
    // The generator has one state in the run context. Since it is restored here, a test must set
    // the seed itself before it calls the code whose draws it wants to predict.
    uint64_t keep = runtime::run_context().rand_state;
    runtime::run_context().rand_state = seed;
    std::vector<double> out;
    for (int i = 0; i < n; i++) out.push_back(rt::rand01());
    runtime::run_context().rand_state = keep;
    return out;
}

// The constructor starts an empty 3-D scene, so the first piece a test makes is row 0 with id 1.
// Tests that build a whole page or a menu use the plain fixtures instead, as those calls begin
// their own scene.
class StoryKitTest : public EditorTest {
protected:
    StoryKitTest() { rt::sc_new(rt::text("t"), rt::text("3d")); }
    // Position first, then size. For boxes the sizes are half extents: ground from x -6 to 22 is
    // 28 wide and is expected with sx 14.
    struct Placed {
        double x, y, z, sx, sy, sz;
    };
    // The tolerance absorbs rounding in computed places such as -4 + 0.15, yet is fine enough to
    // tell 3.14159 from pi in the fruit arcs.
    void expect_place(double row, Placed p) {
        EXPECT_NEAR(coln(row, "px"), p.x, 1e-9);
        EXPECT_NEAR(coln(row, "py"), p.y, 1e-9);
        EXPECT_NEAR(coln(row, "pz"), p.z, 1e-9);
        EXPECT_NEAR(coln(row, "sx"), p.sx, 1e-9);
        EXPECT_NEAR(coln(row, "sy"), p.sy, 1e-9);
        EXPECT_NEAR(coln(row, "sz"), p.sz, 1e-9);
    }
};

TEST_F(StoryKitTest, GroundAndItsPalette) {
    // Centre x is (-6 + 22) / 2 = 8. y grows downward: the soil, centred at 3 with half height 3,
    // has its top at the given 0. The stitch at z -1.62 sits just before the soil's front face at
    // -1.6.
    sbd_ground(-6, 22, 0);
    ASSERT_EQ(rt::nd_count(), 3);
    EXPECT_EQ(col(0, "name") + col(1, "name") + col(2, "name"), "GroundGrassStitch");
    EXPECT_EQ(col(0, "id") + col(1, "id") + col(2, "id"), "123");
    // The three tags joined give a single "ground", so one node of a strip carries the tag and the
    // other two have none. That is why a count of ground tags, as in PageContents, counts strips.
    EXPECT_EQ(col(0, "tag") + col(1, "tag") + col(2, "tag"), "ground");
    expect_place(0, {8, 3, 0, 14, 3, 1.6});
    expect_place(1, {8, -0.05, 0, 14.08, 0.16, 1.7});
    expect_place(2, {8, 0.45, -1.62, 13.9, 0.03, 0.01});
    EXPECT_EQ(coln(0, "col"), rgb(255, 226, 196));
    EXPECT_EQ(coln(1, "col"), rgb(150, 225, 160));
    EXPECT_EQ(coln(2, "col"), rgb(255, 255, 255));
    // The soil colour comes from this key once it is set. Two strips follow to show that the first
    // does not use the value up: rows 3 and 6 are their soil, and the grass in row 4 keeps its own
    // colour.
    rt::put(demo_keys::sbd_soil, rgb(1, 2, 3));
    sbd_ground(0, 2, -1);
    sbd_ground(0, 2, -1);
    EXPECT_EQ(coln(3, "col"), rgb(1, 2, 3));
    EXPECT_EQ(coln(6, "col"), rgb(1, 2, 3));
    EXPECT_EQ(coln(4, "col"), rgb(150, 225, 160));
}

TEST_F(StoryKitTest, CloudPuffs) {
    // w is the full width, and the puffs stand one unit apart from the left edge. For 4.5 that
    // edge is 31 - 2.25 = 28.75; the fifth puff is at 32.75, and a sixth at 33.75 would pass the
    // right edge at 33.25. Width 0 still gives one puff in the middle.
    struct Case {
        double w;
        std::vector<double> puff_x;
    };
    const Case cases[] = {{4, {29, 30, 31, 32, 33}}, {4.5, {28.75, 29.75, 30.75, 31.75, 32.75}}, {0, {31}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // A new scene for each width keeps the slab at row 0 and the puffs from row 1 on.
        rt::sc_new(rt::text("t"), rt::text("3d"));
        sbd_cloud(31, -4, c.w);
        EXPECT_EQ(col(0, "name") + "/" + col(0, "tag"), "Cloud/cloud");
        // The slab lies 0.15 below the given y and the puffs 0.12 below it, hence -3.85 and -3.88
        // for -4.
        expect_place(0, {31, -3.85, 0, c.w / 2, 0.18, 0.9});
        ASSERT_EQ(rt::nd_count(), double(c.puff_x.size() + 1));
        for (size_t i = 0; i < c.puff_x.size(); i++) {
            // These puffs have an empty tag, unlike the pieces sbd_puff makes, so they stay out of
            // any count of the "puff" tag.
            EXPECT_EQ(col(i + 1, "name") + "/" + col(i + 1, "tag"), "Puff/");
            expect_place(i + 1, {c.puff_x[i], -3.88, 0, 0.55, 0.4, 0.8});
            EXPECT_EQ(coln(i + 1, "col"), rgb(255, 252, 255));
        }
    }
}

TEST_F(StoryKitTest, FruitArcsAndRows) {
    // The lambdas capture nothing, which lets them convert to the plain function pointer.
    struct Case {
        void (*lay)();
        std::vector<std::pair<double, double>> at;
    };
    // Fruit k of n on an arc is at k / (n - 1) of the way: for k = 1 of 5 that is 20 + 7 * 0.25 =
    // 21.75. A single fruit lands on the start, where that fraction would be 0 / 0. A row with the
    // fractional count 4.5 gets five fruits, k = 0 to 4, and a count of 0 gives none.
    const Case cases[] = {
        {[] { sbd_arc(20, 27, -1.5, 2.5, 5, "banana"); },
         {{20, -1.5}, {21.75, -1.5 - 2.5 * std::sin(0.25 * 3.14159)}, {23.5, -1.5 - 2.5 * std::sin(1.570795)},
          {25.25, -1.5 - 2.5 * std::sin(0.75 * 3.14159)}, {27, -1.5 - 2.5 * std::sin(3.14159)}}},
        {[] { sbd_arc(20, 27, -1.5, 2.5, 1, "banana"); }, {{20, -1.5}}},
        {[] { sbd_arc(20, 27, -1.5, 2.5, 0, "banana"); }, {}},
        {[] { sbd_row(5, -0.8, 4.5, 1.2, "banana"); }, {{5, -0.8}, {6.2, -0.8}, {7.4, -0.8}, {8.6, -0.8}, {9.8, -0.8}}},
        {[] { sbd_row(5, -0.8, 0, 1.2, "banana"); }, {}},
    };
    for (const Case& c : cases) {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        c.lay();
        ASSERT_EQ(rt::nd_count(), double(c.at.size()));
        for (size_t i = 0; i < c.at.size(); i++) {
            expect_place(i, {c.at[i].first, c.at[i].second, 0, 0.3, 0.3, 0.3});
            EXPECT_EQ(col(i, "name") + "/" + col(i, "tag") + "/" + col(i, "ex"), "Fruit banana/fruit/kind=banana");
        }
    }
    rt::sc_new(rt::text("t"), rt::text("3d"));
    sbd_arc(20, 27, -1.5, 2.5, 5, "banana");
    // The middle fruit of five is at half the arc, where the sine is 1 within the tolerance: -1.5
    // - 2.5 = -4.
    EXPECT_NEAR(coln(2, "py"), -4.0, 1e-9);
    // The sine of 3.14159 is about 0.0000027, so the last fruit is some 0.0000066 above the start.
    // The table must use the same short constant, as the exact pi would miss by more than the
    // tolerance.
    EXPECT_NE(coln(4, "py"), -1.5);  // 3.14159 is short of pi
}

TEST_F(StoryKitTest, SinglePieces) {
    struct Case {
        double (*make)();
        std::string_view kind, name, tag, ex;
        Placed at;
        double colour;
    };
    // The spring is raised by its half height, -1.5 - 0.45 = -1.95, so that it stands on the given
    // y. The last two cases pass seven different numbers, so two swapped arguments would show.
    const Case cases[] = {
        {[] { return sbd_fruit(46, -9, "melon"); }, "sphere", "Fruit melon", "fruit", "kind=melon",
         {46, -9, 0, 0.3, 0.3, 0.3}, rgb(255, 120, 120)},
        {[] { return sbd_puff(62, -3, "flyer"); }, "sphere", "Puff flyer", "puff", "kind=flyer",
         {62, -3, 0, 0.42, 0.42, 0.42}, rgb(140, 190, 255)},
        {[] { return sbd_eggblock(9, -3); }, "box", "Egg block", "eggblock", "eggs=3", {9, -3, 0, 0.5, 0.5, 0.5},
         rgb(255, 220, 120)},
        {[] { return sbd_spring(46, -1.5); }, "box", "Spring", "spring", "", {46, -1.95, 0, 0.45, 0.45, 0.45},
         rgb(255, 120, 140)},
        {[] { return sbd_box("B", "t", 1, 2, 3, 4, 5, 6, 7); }, "box", "B", "t", "", {1, 2, 3, 4, 5, 6}, 7},
        {[] { return sbd_sphere("S", "", 1, 2, 3, 4, 5, 6, 7); }, "sphere", "S", "", "", {1, 2, 3, 4, 5, 6}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        double row = c.make();
        // The scene is not renewed between cases, so the rows pile up; the returned row must be
        // the newest one.
        EXPECT_EQ(row, rt::nd_count() - 1);
        EXPECT_EQ(col(row, "kind"), c.kind);
        EXPECT_EQ(col(row, "name"), c.name);
        EXPECT_EQ(col(row, "tag"), c.tag);
        // An empty ex in the table means not compared, not that the node's column must be empty.
        if (!c.ex.empty()) {
            EXPECT_EQ(col(row, "ex"), c.ex);
        }
        expect_place(row, c.at);
        EXPECT_EQ(coln(row, "col"), c.colour);
        EXPECT_EQ(col(row, "par"), "0");
    }
}

TEST_F(StoryKitTest, SceneryDrawsOnceACall) {
    const uint64_t seed = 0x1234567;
    // The first number is the one the piece should use, the second the one that must come next if
    // it took no more.
    std::vector<double> r = draws_from(seed, 2);
    struct Case {
        double (*make)(double, double, double, double);
        std::string_view name, tag;
        double base, spread;
    };
    // The draw changes sx alone, base + spread * draw: a draw of 0.5 makes a tree 1.2 + 0.25 =
    // 1.45 wide, while sy and sz stay 1.
    const Case cases[] = {{sbd_flower, "Flower", "flower", 1, 0.4},
                          {sbd_tree, "Tree", "tree", 1.2, 0.5},
                          {sbd_cloudface, "Cloud face", "cloudface", 1, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // Seeding again for each case makes every piece meet the same first draw, r[0].
        runtime::run_context().rand_state = seed;
        double row = c.make(1, 2, 3, 77);
        EXPECT_EQ(rt::rand01(), r[1]);  // exactly one draw was taken
        EXPECT_EQ(col(row, "kind") + "/" + col(row, "name") + "/" + col(row, "tag"),
                  "sphere/" + std::string(c.name) + "/" + std::string(c.tag));
        expect_place(row, {1, 2, 3, c.base + c.spread * r[0], 1, 1});
        EXPECT_EQ(coln(row, "col"), 77);
    }
}

TEST_F(StoryKitTest, HillsTakeTwoDrawsEach) {
    const uint64_t seed = 99;
    // 64 numbers are plenty: a hill is at least 7 wide and moves x on by at least 9.1, so the 160
    // units take at most 18 hills, or 36 draws, and the one read after them.
    std::vector<double> r = draws_from(seed, 64);
    runtime::run_context().rand_state = seed;
    sbd_hills(-20, 140, {11, 22, 33});
    double hills = rt::nd_count();
    ASSERT_GE(hills, 4);
    double x = -20;
    for (double i = 0; i < hills; i++) {
        // The order of the draws matters: width first, then depth. Taking them the other way round
        // would change every hill built from a given seed.
        double wi = 7 + 6 * r[size_t(2 * i)], depth = 18 + 10 * r[size_t(2 * i + 1)];
        expect_place(i, {x, 4, depth, wi, 0.8 * wi, 4});
        // Colours go round by hill number, not by a draw: the fourth hill has the first colour
        // again.
        EXPECT_EQ(coln(i, "col"), (std::vector<double>{11, 22, 33})[size_t(i) % 3]);
        EXPECT_EQ(col(i, "name") + "/" + col(i, "tag"), "Hill/");
        x += 1.3 * wi;
    }
    EXPECT_GE(x, 140);
    // The next number is the one right after two per hill, so no draw was spent on a hill that was
    // then not placed.
    EXPECT_EQ(rt::rand01(), r[size_t(2 * hills)]);
    // Nothing to cover, or no colours: no hills and no draws.
    for (auto [x0, cols] : {std::pair<double, std::vector<double>>{5, {1, 2}}, {-20, {}}}) {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        runtime::run_context().rand_state = seed;
        sbd_hills(x0, 5, cols);
        EXPECT_EQ(rt::nd_count(), 0);
        // The generator still gives its first number. A draw taken here would shift all the
        // scenery built after the hills.
        EXPECT_EQ(rt::rand01(), r[0]);
    }
}

TEST_F(EditorTest, PageFrame) {
    // Leftovers of an earlier edit: the frame has to empty the redo list and the selection, since
    // both would speak of a scene that is gone.
    rt::list_push(keys::redo, rt::text("old"));
    rt::list_push(rt::keys::sel_ids, rt::num(2));
    sbd_page_begin("Sleepy Moon Forest", 3, "Sleepy Moon Forest", "apple", "assets/music/page3.beats", 135,
                   rgb(60, 62, 118));
    EXPECT_EQ(field("ex"),
              "mode=story;page=3;title=Sleepy Moon Forest;lucky=apple;goal=30;bpm=135;beats=assets/music/page3.beats;"
              "death=9;menu=scenes/pages.vscene;next=scenes/page4.vscene;shade=1;rim=0.1;rimcol=255,230,240");
    // The music is not passed in; its path is that of the beats file with .wav as the ending.
    EXPECT_EQ(field("music"), "assets/music/page3.wav");
    // The frame gives 0.58 here even for page 3, while PageContents expects 0.5 once sbd_page3 has
    // finished.
    EXPECT_EQ(field("amb"), "0.58");
    EXPECT_EQ(field("bg"), rt::display(rt::num(rgb(60, 62, 118))));
    // The player's start and the sun took ids 1 and 2, so a page's own pieces count from 3.
    EXPECT_EQ(field("nextid"), "3");
    ASSERT_EQ(rt::nd_count(), 2);
    EXPECT_EQ(col(0, "id") + col(0, "kind") + col(0, "name") + col(0, "tag"), "1spawnPobi startplayer");
    EXPECT_EQ(coln(0, "px"), 2);
    EXPECT_EQ(coln(0, "py"), -1);
    EXPECT_EQ(col(1, "id") + col(1, "kind") + col(1, "name"), "2lightSun");
    EXPECT_EQ(coln(1, "pz"), -12);
    EXPECT_EQ(coln(1, "a"), 1.4);
    EXPECT_EQ(coln(1, "b"), 120);
    EXPECT_EQ(coln(1, "col"), rgb(255, 248, 236));
    EXPECT_EQ(rt::list_len(keys::redo), 0);
    EXPECT_EQ(rt::list_len(rt::keys::sel_ids), 0);
    EXPECT_EQ(rt::get(editor::keys::ed_tx), 10);
    EXPECT_EQ(rt::get(editor::keys::ed_dist), 22);

    // Page 4 is the last one, so its next scene is the page list instead of a page 5. With no
    // beats file the entry stays in the text with an empty value.
    sbd_page_begin("P", 4, "P", "banana", "", 110, 0);
    EXPECT_EQ(field("ex"),
              "mode=story;page=4;title=P;lucky=banana;goal=30;bpm=110;beats=;death=9;menu=scenes/pages.vscene;"
              "next=scenes/pages.vscene;shade=1;rim=0.1;rimcol=255,230,240");
}

TEST_F(FolderEditorTest, PageSavePaths) {
    sbd_page_begin("P", 1, "P", "apple", "", 100, 0);
    rt::plat_mkdir(rt::text("scenes"));
    EXPECT_TRUE(sbd_save(1));  // no project: the relative path, no list touched
    EXPECT_EQ(host_read("scenes/page1.vscene"), rt::sc_serialize());
    EXPECT_FALSE(rt::has(keys::proj_scenes));
    // With a project root set, the file goes below that folder, while the project's scene list
    // takes the path relative to it: scenes/page2.vscene, without "book/".
    rt::put(keys::proj_root, rt::text("book"));
    rt::plat_mkdir(rt::text("book/scenes"));
    EXPECT_TRUE(sbd_save(2));
    EXPECT_EQ(text("status"), "Saved page2.vscene");
    EXPECT_EQ(field("path"), "book/scenes/page2.vscene");
    EXPECT_EQ(list("proj_scenes"), std::vector<std::string>{"scenes/page2.vscene"});
    // The same 22 that PageFrame finds in the editor's ed_dist after the frame is begun.
    EXPECT_EQ(field("camzd"), "22");
    EXPECT_EQ(field("campitch"), "0.15");
}

// Every scenery node of the four pages lies within the range its formula gives, for a
// few seeds; the same seed builds the same pages and another seed other ones.
TEST_F(EditorTest, PageSceneryWithinItsRanges) {
    // Half open, as low + span * draw stays below low + span while the draw is below 1.
    auto in = [](double v, double lo, double hi) { return v >= lo && v < hi; };
    auto one_of = [](double v, const std::vector<double>& cols) {
        return std::find(cols.begin(), cols.end(), v) != cols.end();
    };
    const std::vector<double> meadow_trees = {rgb(150, 225, 170), rgb(255, 190, 210), rgb(170, 210, 255)};
    // What a page may hold. An empty colour list means that the page must have no such node, and
    // the numbers that go with it are then not read. A face_dy or face_dz of 0 means one fixed
    // value instead of a range, and a flower_side above 0 asks for flowers at negative z as well.
    struct Page {
        bool (*build)();
        std::vector<double> flowers, trees, faces, hills;
        double flower_x0, flower_side, tree_z0, tree_dz;
        double face_y0, face_dy, face_z0, face_dz;
    };
    const Page pages[] = {
        {sbd_page1,
         {rgb(255, 170, 200), rgb(255, 230, 120), rgb(190, 170, 255), rgb(255, 200, 160)},
         meadow_trees,
         {rgb(255, 255, 255)},
         {rgb(200, 240, 200), rgb(255, 225, 235), rgb(215, 230, 255)},
         -4, 1, 4, 3, -12, 3, 14, 6},
        {sbd_page2, {}, {}, {rgb(255, 255, 255), rgb(255, 235, 245)}, {rgb(255, 235, 245), rgb(230, 220, 255)},
         0, 0, 0, 0, -12, 8, 10, 10},
        {sbd_page3,
         {rgb(170, 230, 255), rgb(255, 240, 170), rgb(220, 190, 255)},
         {rgb(90, 140, 170), rgb(130, 110, 190)},
         {rgb(255, 245, 190)},
         {rgb(80, 90, 150), rgb(100, 80, 150)},
         -4, 0, 3.5, 4, -14, 0, 30, 0},
        {sbd_page4,
         {rgb(255, 140, 120), rgb(255, 230, 120), rgb(190, 170, 255), rgb(255, 200, 160)},
         meadow_trees,
         {rgb(255, 255, 255)},
         {rgb(200, 240, 200), rgb(255, 225, 235), rgb(215, 230, 255)},
         -4, 1, 4, 3, -12, 3, 14, 6},
    };
    for (uint64_t seed : {uint64_t(1), uint64_t(0xabcdef), runtime::kRandSeed}) {
        int page_no = 0;
        for (const Page& p : pages) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " page " << ++page_no);
            runtime::run_context().rand_state = seed;
            p.build();
            std::string first = rt::sc_serialize();
            // The seed is set again because the first build moved the generator on. Equal text
            // also shows that a build replaces the scene rather than adding to it.
            runtime::run_context().rand_state = seed;
            p.build();
            EXPECT_EQ(rt::sc_serialize(), first);
            int flowers = 0, trees = 0, faces = 0, hills = 0, back_flowers = 0;
            // Where the next hill must stand. It starts at -20 and moves on by 1.3 times each
            // hill's width: a first hill 10 wide puts the second at -7.
            double hill_x = -20;
            for (double r = 0; r < rt::nd_count(); r++) {
                std::string name = col(r, "name");
                double x = coln(r, "px"), y = coln(r, "py"), z = coln(r, "pz"), sx = coln(r, "sx"), c = coln(r, "col");
                if (name == "Flower") {
                    flowers++;
                    EXPECT_TRUE(in(x, p.flower_x0, 120)) << x;
                    EXPECT_EQ(y, 0);
                    if (z < 0) back_flowers++;
                    // The small addition lets z = -1.3 itself pass, which a half-open range would
                    // refuse.
                    EXPECT_TRUE(z < 0 ? in(z, -1.6, -1.3 + 1e-12) : in(z, 1, 1.6)) << z;
                    EXPECT_TRUE(in(sx, 1, 1.4)) << sx;
                    EXPECT_TRUE(one_of(c, p.flowers));
                    EXPECT_EQ(col(r, "tag"), "flower");
                } else if (name == "Tree") {
                    trees++;
                    EXPECT_TRUE(in(x, 2, 118)) << x;
                    EXPECT_TRUE(in(z, p.tree_z0, p.tree_z0 + p.tree_dz)) << z;
                    EXPECT_TRUE(one_of(c, p.trees));
                } else if (name == "Cloud face") {
                    faces++;
                    // Open at the low end and closed at the high one, the reverse of the other
                    // ranges, as when the draw is subtracted: on page 1 a y of -9 is allowed and
                    // -12 is not.
                    EXPECT_TRUE(p.face_dy == 0 ? y == p.face_y0 : (y > p.face_y0 && y <= p.face_y0 + p.face_dy)) << y;
                    EXPECT_TRUE(p.face_dz == 0 ? z == p.face_z0 : in(z, p.face_z0, p.face_z0 + p.face_dz)) << z;
                    EXPECT_TRUE(in(sx, 1, 1.6)) << sx;
                    EXPECT_TRUE(one_of(c, p.faces));
                } else if (name == "Hill") {
                    hills++;
                    EXPECT_NEAR(x, hill_x, 1e-9);
                    EXPECT_TRUE(in(sx, 7, 13)) << sx;
                    EXPECT_TRUE(in(z, 18, 28)) << z;
                    EXPECT_EQ(c, p.hills[size_t(hills - 1) % p.hills.size()]);
                    hill_x = x + 1.3 * sx;
                }
            }
            // Checked both ways: a page with flower colours must have flowers, and one without
            // must have none.
            EXPECT_EQ(flowers > 0, !p.flowers.empty());
            EXPECT_EQ(back_flowers > 0, p.flower_side > 0);
            EXPECT_EQ(trees > 0, !p.trees.empty());
            EXPECT_GT(faces, 0);
            EXPECT_GT(hills, 0);
            // The hills must reach x = 140, beyond the 120 that bounds the flowers.
            EXPECT_GE(hill_x, 140);
        }
    }
    runtime::run_context().rand_state = 1;
    sbd_page1();
    std::string one = rt::sc_serialize();
    runtime::run_context().rand_state = 2;
    sbd_page1();
    EXPECT_NE(rt::sc_serialize(), one);
}

TEST_F(EditorTest, PageContents) {
    struct Page {
        bool (*build)();
        std::string_view name, ex_end;
        double amb;
        std::map<std::string, int> count;  // nodes by tag
    };
    // No seed is set here, because the listed tags leave out the flowers, trees and cloud faces
    // that the draws scatter. The tag "cloudface" does not count as "cloud", since tags are
    // compared whole.
    const Page pages[] = {
        {sbd_page1, "Marshmallow Meadow", "next=scenes/page2.vscene;shade=1;rim=0.1;rimcol=255,230,240", 0.58,
         {{"ground", 5}, {"cloud", 3}, {"eggblock", 2}, {"spring", 1}, {"puff", 7}, {"player", 1}, {"fruit", 48}}},
        {sbd_page2, "Candy Cloud Heights", "next=scenes/page3.vscene;shade=1;rim=0.1;rimcol=255,230,240", 0.58,
         {{"ground", 2}, {"cloud", 11}, {"eggblock", 2}, {"spring", 1}, {"puff", 6}, {"player", 1}, {"fruit", 54}}},
        {sbd_page3, "Sleepy Moon Forest", "next=scenes/page4.vscene;shade=1;rim=0.1;rimcol=255,230,240", 0.5,
         {{"ground", 6}, {"cloud", 2}, {"eggblock", 2}, {"spring", 2}, {"puff", 8}, {"player", 1}, {"fruit", 41}}},
        {sbd_page4, "Rainbow Picnic", "next=scenes/pages.vscene;shade=1;rim=0.1;rimcol=255,230,240", 0.58,
         {{"ground", 6}, {"cloud", 3}, {"eggblock", 3}, {"spring", 1}, {"puff", 8}, {"player", 1}, {"fruit", 53}}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(std::string(p.name));
        p.build();
        EXPECT_EQ(field("name"), p.name);
        std::string ex = field("ex");
        // Just the end is compared, where the next page and the shading stand. The subtraction
        // needs ex to be at least as long as the expected end.
        EXPECT_EQ(ex.substr(ex.size() - p.ex_end.size()), p.ex_end);
        EXPECT_EQ(field("amb"), rt::display(rt::num(p.amb)));
        for (const auto& [tag, n] : p.count) EXPECT_EQ(rows_where("tag", tag).size(), size_t(n)) << tag;
    }
    // Page 4's rainbow: six tori from 26 down to 20 across.
    std::vector<double> bows = rows_where("name", "Rainbow");
    // These rows are read from the scene the loop built last, so page 4 has to stay the last entry
    // of the table.
    ASSERT_EQ(bows.size(), 6u);
    EXPECT_EQ(coln(bows[0], "sx"), 26);
    EXPECT_NEAR(coln(bows[5], "sz"), 20, 1e-12);
    // A quarter turn in radians, rounded to four places and compared exactly, so a more precise pi
    // / 2 would fail.
    EXPECT_EQ(coln(bows[0], "rx"), 1.5708);
    EXPECT_EQ(col(bows[0], "kind"), "torus");
    EXPECT_EQ(coln(bows[5], "col"), rgb(190, 150, 255));
    // Page 1 begins with its frame, then its first ground strip.
    sbd_page1();
    EXPECT_EQ(field("ex"),
              "mode=story;page=1;title=Marshmallow Meadow;lucky=grapes;goal=30;bpm=100;"
              "beats=assets/music/page1.beats;death=9;menu=scenes/pages.vscene;next=scenes/page2.vscene;shade=1;"
              "rim=0.1;rimcol=255,230,240");
    EXPECT_EQ(col(2, "name") + col(2, "id"), "Ground3");
    // The soil colour stays in the state store from page to page. Page 1, built here after page 4,
    // must leave it at the colour a strip has when nothing is set.
    EXPECT_EQ(rt::get(demo_keys::sbd_soil), rgb(255, 226, 196));
    // Page 2's eleventh step: a cloud at (77, -3) with three apples above it.
    sbd_page2();
    std::vector<double> clouds = rows_where("tag", "cloud");
    // The fruits are found by their distance from this slab, so the order in which the step adds
    // its nodes matters: slab, five puffs, then the fruits.
    double last = clouds.back();
    EXPECT_EQ(coln(last, "px"), 77);
    EXPECT_NEAR(coln(last, "py"), -2.85, 1e-12);
    for (int k = 0; k < 3; k++) {
        double fruit = last + 6 + k;  // after the slab's five puffs
        EXPECT_EQ(col(fruit, "name"), "Fruit apple");
        // The fruits stand at 76, 77 and 78, centred on the cloud and one unit above the y it was
        // given.
        EXPECT_EQ(coln(fruit, "px"), 76 + k);
        EXPECT_EQ(coln(fruit, "py"), -4);
    }
}

TEST_F(FolderEditorTest, PictureBookMenus) {
    rt::put(keys::proj_root, rt::text("p"));
    rt::plat_mkdir(rt::text("p/scenes"));
    EXPECT_TRUE(sbd_menus());
    EXPECT_EQ(list("proj_scenes"),
              (std::vector<std::string>{"scenes/title.vscene", "scenes/pages.vscene", "scenes/cleared.vscene"}));
    struct Scene {
        std::string_view file, name, ex;
        std::vector<std::string> nodes;  // kind|name|txt|scr|px|py|w|h|a|anc
    };
    // A label's name is the first 18 characters of its text, while a button's name is the whole
    // text. A label's h is its a plus 8, as in 48 for 40. On the page list the four entries are
    // 118 apart: 150, 268, 386 and 504.
    const Scene scenes[] = {
        {"title",
         "Title",
         "bg3d=scenes/page1.vscene;bgspin=0.02;bgzd=2",
         {"panel|Card|||0|70|760|210|0.9|tc", "label|Pobi's|Pobi's||0|90|1280|48|40|tc",
          "label|Picture Book|Picture Book||0|140|1280|82|74|tc",
          "label|a kawaii storybook|a kawaii storybook platformer made with VeskDev||0|236|1280|24|16|tc",
          "panel|Card|||0|-70|460|230|0.9|bc",
          "button|OPEN THE BOOK|OPEN THE BOOK|goto:scenes/pages.vscene|0|-236|360|44|20|bc",
          "button|QUIT|QUIT|quit|0|-182|360|44|20|bc",
          "label|A D / arrows move |A D / arrows move   SPACE jump (hold to flutter)   S pound   J lick   K throw "
          "egg||0|-118|1280|21|13|bc"}},
        {"pages",
         "Pages",
         "bg3d=scenes/page2.vscene;bgspin=0.02;bgzd=2",
         {"panel|Card|||0|40|1000|640|0.92|tc", "label|Choose a page|Choose a page||0|64|1280|50|42|tc",
          "button|1   Marshmallow Meadow|1   Marshmallow Meadow|goto:scenes/page1.vscene|200|150|420|44|20|tl",
          "label|Soft hills, sleepy|Soft hills, sleepy puffs and the first fruits. Lucky fruit: grapes.||640|154|460|"
          "23|15|tl",
          "label|{$done1}|{$done1}||640|200|460|23|15|tl",
          "button|2   Candy Cloud Heights|2   Candy Cloud Heights|goto:scenes/page2.vscene|200|268|420|44|20|tl",
          "label|Hop across candy c|Hop across candy clouds. Watch the flying puffs. Lucky fruit: banana.||640|272|"
          "460|23|15|tl",
          "label|{$done2}|{$done2}||640|318|460|23|15|tl",
          "button|3   Sleepy Moon Forest|3   Sleepy Moon Forest|goto:scenes/page3.vscene|200|386|420|44|20|tl",
          "label|A moonlit forest w|A moonlit forest with springs and spiky puffs. Lucky fruit: apple.||640|390|460|"
          "23|15|tl",
          "label|{$done3}|{$done3}||640|436|460|23|15|tl",
          "button|4   Rainbow Picnic|4   Rainbow Picnic|goto:scenes/page4.vscene|200|504|420|44|20|tl",
          "label|The big picnic und|The big picnic under the rainbow. Lucky fruit: banana.||640|508|460|23|15|tl",
          "label|{$done4}|{$done4}||640|554|460|23|15|tl",
          "button|BACK|BACK|goto:scenes/title.vscene|200|628|160|44|20|tl"}},
        {"cleared",
         "Page cleared",
         "bg3d=scenes/page4.vscene;bgspin=0.04;bgzd=2",
         {"panel|Card|||0|120|700|440|0.94|tc",
          "label|Yummy! Page clear!|Yummy! Page clear!||0|150|1280|56|48|tc",
          "label|{$pagename}|{$pagename}||0|220|1280|32|24|tc",
          "label|Fruits  {$fruits} |Fruits  {$fruits}      Melons  {$melons}      Time  {$time}||0|290|1280|28|20|tc",
          "label|{$hearts}|{$hearts}||0|340|1280|38|30|tc",
          "button|NEXT PAGE|NEXT PAGE|goto:@next|0|420|300|44|20|tc",
          "button|THE BOOK|THE BOOK|goto:scenes/pages.vscene|0|474|300|44|20|tc"}},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(std::string(s.file));
        // Opening the saved file puts it in the scene store, so the checks below cover what was
        // written and read back, not what sbd_menus left in memory.
        ASSERT_TRUE(open_scene("p/scenes/" + std::string(s.file) + ".vscene"));
        EXPECT_EQ(field("name"), s.name);
        EXPECT_EQ(field("kind"), "2d");
        EXPECT_EQ(field("bg"), rt::display(rt::num(rgb(255, 240, 246))));
        EXPECT_EQ(field("music"), "assets/music/title.wav");
        EXPECT_EQ(field("ex"), s.ex);
        std::vector<std::string> got;
        for (double r = 0; r < rt::nd_count(); r++) {
            std::string line;
            for (std::string_view c : {"kind", "name", "txt", "scr", "px", "py", "w", "h", "a"})
                line += col(r, c) + "|";
            got.push_back(line + col(r, "anc"));
            if (col(r, "kind") == "button") {
                EXPECT_EQ(col(r, "ex"), "style=text;hi=15751830");
            }
        }
        // The lists are compared whole, so a missing, extra or reordered node fails too.
        EXPECT_EQ(got, s.nodes);
    }
    // Reads the scene the loop opened last, the cleared page, where the {$hearts} label is row 4
    // counted from 0. Another scene at the end of the table would break this.
    EXPECT_EQ(coln(4, "col"), rgb(255, 170, 60));  // hearts in orange
}

}  // namespace
