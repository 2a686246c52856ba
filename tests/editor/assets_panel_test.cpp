// The assets panel driven frame by frame on a project folder: the rebuild rule, the
// kind filter and search, activation on a double click, drags and the context menu.
#include "editor/assets.h"
#include "editor/panels.h"
#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace host;
using namespace editor;

namespace {

// The panel's rectangle: rows start at 100 + 74 + 4, one every 20 pixels.
constexpr double kX = 0, kY = 100, kW = 260, kH = 400;
constexpr double kRow0 = 178;

class AssetsPanelTest : public FolderEditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    AssetsPanelTest() {
        raster.width = 1360;
        raster.height = 820;
        rt::sc_new(rt::text("S"), rt::text("3d"));
        for (const char* f : {"p/assets/audio/boss.ogg", "p/assets/audio/boss.txt", "p/assets/models/ship.glb",
                              "p/fonts/a.ttf", "p/scripts/hero.vesk", "p/Hero.GLB"})
            host_write(f, "x");
        put_text("proj_root", "p");
        input.clock = 100;
    }
    static double row_y(int j) { return kRow0 + 20 * j + 10; }

    void frame(double x, double y, bool down, bool right = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.buttons[1] = right;
        raster.calls.clear();
        rt::u_begin();
        assets_panel(kX, kY, kW, kH);
        draw_floating();
        rt::u_end();
        input.clock += 0.016;
    }
    void click(double x, double y) {
        input.clock += 1;
        frame(x, y, true);
        frame(x, y, false);
    }
    // The file names the rows drew, in order.
    std::vector<std::string> shown() {
        frame(-50, -50, false);
        std::vector<std::string> out;
        for (const RasterCall& c : raster.of("text"))
            if (c.args[3] == 11 && c.text.find('.') != std::string::npos && c.text.find(' ') == std::string::npos)
                out.push_back(c.text);
        return out;
    }
    bool drew(std::string_view prefix) {
        for (const RasterCall& c : raster.of("text"))
            if (c.text.starts_with(prefix)) return true;
        return false;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(AssetsPanelTest, FirstFrameScansThenFilterAndSearchKeepIndexOrder) {
    EXPECT_EQ(shown(), (Names{"boss.ogg", "boss.txt", "ship.glb", "a.ttf", "hero.vesk", "Hero.GLB"}));
    EXPECT_EQ(num("as_stale"), 0);
    struct Case {
        double fi;
        const char* q;
        Names want;
    };
    const Case cases[] = {
        {4, "Boss", {"boss.ogg"}},               // SND: the text file has no sound kind
        {0, "models", {"ship.glb"}},             // the query matches folders too
        {2, "", {"ship.glb", "Hero.GLB"}},       // MDL
        {6, "", {"hero.vesk"}},                  // SCR
        {0, "ttf", {"a.ttf"}},                   // fonts only under ALL
        {1, "", {}},
    };
    for (const Case& c : cases) {
        rt::put("as_fi", c.fi);
        put_text("as_q", c.q);
        EXPECT_EQ(shown(), c.want) << c.fi << " " << c.q;
    }
    EXPECT_TRUE(drew("No files match."));
    put_text("proj_root", "");
    put_text("app_root", "nowhere");
    rt::put("as_stale", 1.0);
    EXPECT_EQ(shown(), Names{});
    EXPECT_TRUE(drew("Open a project to browse its files."));
}

TEST_F(AssetsPanelTest, RescansEveryEightSecondsAndOnTheButton) {
    shown();
    host_write("p/new.png", "x");
    input.clock += 7;
    EXPECT_EQ(shown().size(), 6u);
    input.clock += 1.5;
    EXPECT_EQ(shown().size(), 7u);
    host_write("p/more.png", "x");
    click(210, 110);  // rescan button
    EXPECT_EQ(rt::list_len("as_path"), 8);
}

TEST_F(AssetsPanelTest, DoubleClickActivatesAndPressArmsADrag) {
    shown();
    rt::put("hit_ok", 1.0);
    rt::list_clear("undo");
    input.clock += 1;
    frame(100, row_y(2), true);
    EXPECT_EQ(text("asset_sel"), "p/assets/models/ship.glb");
    EXPECT_EQ(text("drag_path"), "p/assets/models/ship.glb");
    frame(100, row_y(2), false);
    EXPECT_EQ(text("drag_path"), "");  // released without moving: no drop
    EXPECT_EQ(rt::get("drop_path", 0), 0);
    frame(100, row_y(2), true);
    frame(100, row_y(2), false);
    EXPECT_EQ(rt::list_len("undo"), 1);
    EXPECT_EQ(text("status"), "Added ship");
    double row = rt::nd_find_name(rt::text("ship"));
    EXPECT_EQ(rt::display(rt::nd_get(row, "src")), "assets/models/ship.glb");
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "py")), 0 - rt::to_num(rt::nd_get(row, "sy")));  // camera target

    // A script opens in the script editor; a font adds nothing and takes no checkpoint.
    click(100, row_y(4));
    frame(100, row_y(4), true);
    frame(100, row_y(4), false);
    EXPECT_EQ(text("ed_path"), "p/scripts/hero.vesk");
    EXPECT_EQ(num("dock_tab"), 2);
    click(100, row_y(3));
    frame(100, row_y(3), true);
    frame(100, row_y(3), false);
    EXPECT_EQ(text("status"), "Nothing to add for .ttf");
    EXPECT_EQ(rt::list_len("undo"), 1);

    // Carried more than 5 px and released: the views get the path.
    click(300, 300);
    frame(100, row_y(5), true);
    frame(100, row_y(5) + 20, true);
    frame(400, 300, true);
    frame(400, 300, false);
    EXPECT_EQ(text("drop_path"), "p/Hero.GLB");
}

TEST_F(AssetsPanelTest, RightClickSelectsAndOpensTheAssetMenu) {
    shown();
    frame(100, row_y(0), false, true);
    EXPECT_EQ(text("asset_sel"), "p/assets/audio/boss.ogg");
    EXPECT_EQ(text("ctx_kind"), "asset");
    EXPECT_EQ(text("ctx_arg"), "p/assets/audio/boss.ogg");
}
