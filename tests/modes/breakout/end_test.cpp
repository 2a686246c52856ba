// Stage end: the results, the high score in the store and in "hiscore.txt", and the
// switch to the next stage, the victory or the game-over scene.
#include <string>
#include <vector>

#include "host/plat_fakes.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "runtime/embedded_files.h"
#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

constexpr const char* kHeader = "veskdev-scene|v=1\n";
constexpr const char* kBrick = "node|id=1|kind=box|name=B|px=0|pz=15|sx=0.8|sy=0.4|sz=0.4|tag=brick\n";

void add_file(std::string_view path, const std::string& content) {
    runtime::embedded_add_owned(path, std::vector<uint8_t>(content.begin(), content.end()));
}

void add_project() {
    static bool added = false;
    if (added) return;
    added = true;
    add_file("brickend/scenes/s1.vscene", std::string(kHeader) +
                                              "scene|name=One|kind=3d|ex=mode%3Dbrick;next%3Dscenes/s2.vscene|nextid=2\n" +
                                              kBrick);
    add_file("brickend/scenes/s2.vscene",
             std::string(kHeader) + "scene|name=Two|kind=3d|ex=mode%3Dbrick;stage%3D2|nextid=2\n" + kBrick);
    add_file("brickend/scenes/victory.vscene", std::string(kHeader) + "scene|name=Victory|kind=2d|nextid=1\n");
    add_file("brickend/scenes/gameover.vscene", std::string(kHeader) + "scene|name=Over|kind=2d|nextid=1\n");
}

class EndTest : public BrickTest {
protected:
    EndTest() {
        add_project();
        rt::put(rt::keys::proj_root.name, rt::text("brickend"));
        folder.call(rt::PlatOp::mkdir, std::vector<rt::Value>{rt::text("brickend")});
    }
    static std::string scene() { return text_of("game_scene"); }
    std::string hiscore_file() {
        return rt::display(folder.call(rt::PlatOp::read, std::vector<rt::Value>{rt::text("brickend/hiscore.txt")}));
    }

    host::FolderPlatform folder;
    host::UsePlatform use_folder{folder};
};

TEST_F(EndTest, NextStageKeepsTheRunAndTheLastStageEndsIt) {
    ASSERT_TRUE(rt::game_goto("scenes/s1.vscene"));
    ASSERT_TRUE(brick_on());
    EXPECT_EQ(rt::get(keys::bk_run), 1);
    rt::put(keys::bk_score, 12500);
    rt::put(keys::bk_lives, 2);
    bk_next_stage();
    EXPECT_EQ(scene(), "scenes/s2.vscene");
    EXPECT_EQ(text_of("gs_score"), "12500");
    EXPECT_EQ(text_of("gs_stage"), "1");
    EXPECT_EQ(text_of("gs_hi"), "12500");
    EXPECT_EQ(text_of("gs_newhi"), "NEW HIGH SCORE!");
    EXPECT_EQ(hiscore_file(), "12500");
    EXPECT_TRUE(brick_on());  // the next stage started the mode again
    EXPECT_EQ(rt::get(keys::bk_run), 1);
    EXPECT_EQ(rt::get(keys::bk_score), 12500);
    EXPECT_EQ(rt::get(keys::bk_lives), 2);
    EXPECT_EQ(rt::get(keys::bk_stage), 2);

    // The next stage start reads the file back, whatever the store held.
    rt::put(keys::bk_hi, 0);
    brick_enter();
    EXPECT_EQ(rt::get(keys::bk_hi), 12500);

    bk_next_stage();  // no "next": the victory scene, the run over
    EXPECT_EQ(scene(), "scenes/victory.vscene");
    EXPECT_EQ(text_of("gs_stage"), "2");
    EXPECT_EQ(text_of("gs_newhi"), "NEW HIGH SCORE!");  // equal to the stored high score
    EXPECT_EQ(rt::get(keys::bk_run), 0);
    EXPECT_FALSE(brick_on());
}

TEST_F(EndTest, GameOverEndsTheRunOnTheGameOverScene) {
    ASSERT_TRUE(rt::game_goto("scenes/s1.vscene"));
    rt::put(keys::bk_score, 300);
    rt::put(keys::bk_hi, 900);
    bk_game_over();
    EXPECT_EQ(scene(), "scenes/gameover.vscene");
    EXPECT_EQ(text_of("gs_score"), "300");
    EXPECT_EQ(text_of("gs_hi"), "900");
    EXPECT_EQ(text_of("gs_newhi"), "");
    EXPECT_EQ(hiscore_file(), "900");
    EXPECT_EQ(rt::get(keys::bk_run), 0);
    EXPECT_FALSE(brick_on());
}

TEST_F(EndTest, NewHighScoreOnlyForAPositiveScoreNotBelowTheHeldOne) {
    struct Case {
        double hi, score;
        const char* gs_hi;
        const char* newhi;
    };
    const Case cases[] = {{0, 0, "0", ""},
                          {500, 500, "500", "NEW HIGH SCORE!"},
                          {500, 400, "500", ""},
                          {0, 10, "10", "NEW HIGH SCORE!"},
                          {10, 12.5, "12.5", "NEW HIGH SCORE!"}};
    for (const Case& c : cases) {
        rt::put(keys::bk_hi, c.hi);
        rt::put(keys::bk_score, c.score);
        bk_save_hi();
        EXPECT_EQ(text_of("gs_hi"), c.gs_hi) << c.hi << " " << c.score;
        EXPECT_EQ(text_of("gs_newhi"), c.newhi) << c.hi << " " << c.score;
        EXPECT_EQ(hiscore_file(), c.gs_hi);
    }
}

// Where the file cannot be written the held high score outlives the stage start, so a
// lower score later is no new high score; another project starts from its own file.
class UnwritableEndTest : public BrickTest {};

TEST_F(UnwritableEndTest, HeldHighScoreSurvivesTheStageStartOfTheSameProject) {
    rt::put(rt::keys::proj_root.name, rt::text("brickend"));
    brick_enter();
    rt::put(keys::bk_score, 12500);
    bk_save_hi();
    ASSERT_EQ(calls_of("plat_write").size(), 1u);  // refused by this system's fixed answer
    brick_enter();
    EXPECT_EQ(rt::get(keys::bk_hi), 12500);
    rt::put(keys::bk_score, 100);
    bk_save_hi();
    EXPECT_EQ(text_of("gs_newhi"), "");
    EXPECT_EQ(text_of("gs_hi"), "12500");

    rt::put(rt::keys::proj_root.name, rt::text("elsewhere"));
    brick_enter();
    EXPECT_EQ(rt::get(keys::bk_hi), 0);
}

}  // namespace
