// A small Orvane project played through the game shell on the floor double: the title,
// a warp into the hub level, a letter, a portal question answered, and the warp into
// the second level that the hub's "warps" names.
#include "kernel/heap.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

constexpr const char* kHeader = "veskdev-scene|v=1\n";

void add_play_project() {
    std::string h = kHeader;
    orvafix::add_project("play", {
        {"scenes/title.vscene",
         h + "scene|name=Title|kind=3d|ex=mode%3Dorva;screen%3Dtitle;next%3Dscenes/hub.vscene|nextid=1\n"},
        {"scenes/hub.vscene",
         h + "scene|name=Hub|kind=3d|ex=mode%3Dorva;level%3Dhub;hub%3D1;warps%3Dscenes/two.vscene|nextid=1\n"},
        {"scenes/two.vscene", h + "scene|name=Two|kind=3d|ex=mode%3Dorva;level%3Dtwo|nextid=1\n"},
        {"assets/levels/hub.marks", "portal1 0 0 0\nletter1 1 0 0\nnpc1 30 0 30\nplayerStart 5 0 5\n"},
        {"assets/levels/two.marks", "playerStart 0 0 0\n"},
        {"assets/text/names.txt", "Ada\n"},
        {"assets/text/portal.txt", "Go?\n"},
    });
}

class OrvaPlay : public OrvaTest {
protected:
    OrvaPlay() {
        add_play_project();
        project("play");
        plat.floor = true;
        input.clock = 10;
    }
    void frame(std::initializer_list<const char*> pressed = {}) {
        input.pressed.clear();
        for (const char* p : pressed) input.pressed.insert(p);
        input.clock += 0.05;
        rt::game_frame();
    }
    std::vector<std::string> stack() {
        std::vector<std::string> out;
        for (double i = 0; i < len(rt::keys::game_stack); i++)
            out.push_back(rt::display(rt::list_get(rt::keys::game_stack, i)));
        return out;
    }
    // Frames until the scene changes (a warp takes at least 11), at most 40.
    int until_scene_changes() {
        std::string from = s(rt::keys::game_scene);
        int frames = 0;
        while (s(rt::keys::game_scene) == from && frames < 40) {
            frame();
            frames++;
        }
        return frames;
    }
};

TEST_F(OrvaPlay, FromTheTitleThroughAPortalWarp) {
    ASSERT_TRUE(rt::game_boot("scenes/title.vscene", rt::text("Orvane"), 640, 360));
    EXPECT_TRUE(orva_on());
    EXPECT_TRUE(ov_is_title());
    EXPECT_EQ(len(k::sg_r), 256);
    frame();
    frame({"enter"});
    EXPECT_EQ(n(k::ov_warp_t), 0);
    EXPECT_EQ(until_scene_changes(), 11);
    EXPECT_EQ(s(rt::keys::game_scene), "scenes/hub.vscene");
    EXPECT_EQ(stack(), (std::vector<std::string>{"scenes/title.vscene"}));
    EXPECT_FALSE(ov_is_title());
    EXPECT_EQ(s(k::ov_level), "hub");
    EXPECT_EQ(n(k::ov_by), -3);  // above the portal, which wins over the start mark
    EXPECT_EQ(len(k::sm_x), 10);

    frame();  // the letter at 1 from the ball is collected at once
    EXPECT_EQ(n(k::ov_score), 1);
    EXPECT_EQ(len(k::sl_x), 0);
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(n(k::ov_ground), 1);
    EXPECT_NEAR(n(k::ov_by), -1.5, 1e-9);

    input.held.insert("space");
    frame({"space"});  // next to the portal Space asks the question rather than jumping
    EXPECT_EQ(s(k::ov_dlg), "Go?");
    EXPECT_EQ(n(k::ov_jumps), 0);
    input.held.clear();
    frame();
    EXPECT_EQ(n(k::ov_warp_t), 0);
    EXPECT_EQ(s(k::ov_warp_to), "scenes/two.vscene");
    EXPECT_GE(until_scene_changes(), 10);
    EXPECT_EQ(s(rt::keys::game_scene), "scenes/two.vscene");
    EXPECT_EQ(stack(), (std::vector<std::string>{"scenes/title.vscene", "scenes/hub.vscene"}));
    EXPECT_EQ(s(k::ov_level), "two");
    EXPECT_EQ(n(k::ov_score), 1);  // the run's score carries
    EXPECT_EQ(n(k::ov_bx), 0);
    EXPECT_EQ(n(k::ov_by), -3);
    EXPECT_TRUE(orva_on());

    // Playing on leaves nothing behind: the platform's log is the only thing that grows.
    for (int i = 0; i < 50; i++) frame();
    plat.calls.clear();
    plat.calls.shrink_to_fit();
    uint64_t before = kernel::heap_bytes_in_use();
    for (int i = 0; i < 300; i++) {
        frame();
        plat.calls.clear();
    }
    EXPECT_LE(kernel::heap_bytes_in_use(), before + 4096) << before;
}

TEST_F(OrvaPlay, AnotherSceneLeavesTheMode) {
    orvafix::add_project("play_other", {{"scenes/plain.vscene", std::string(kHeader) + "scene|name=P|kind=3d|nextid=1\n"}});
    ASSERT_TRUE(rt::game_boot("scenes/title.vscene", rt::text("Orvane"), 640, 360));
    EXPECT_TRUE(orva_on());
    project("play_other");
    rt::game_goto("scenes/plain.vscene");
    EXPECT_FALSE(orva_on());
}

}  // namespace
