// The settings file as text and on the writable fake, and the Settings dialog run
// headless: switches and fields write their keys at once, Close saves.
#include "editor/commands.h"
#include "editor/recent.h"
#include "editor/settings.h"
#include "dialogs_run.h"
#include "rt/store.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, SettingsTextDefaults) {
    EXPECT_EQ(settings_text(),
              "# VeskDev settings\nnative_dialogs=0\ntheme_black=0\nload_last=1\nui_sounds=0\ngrid_step=1\n"
              "orbit_speed=1\nautosave=3\nvesk_exe=\nleft_w=260\ninsp_w=300\ndock_h=240\n");
    // The path: root with "\" turned into "/" and exactly one "/" before the name.
    struct Case {
        std::string_view root, want;
    };
    const Case cases[] = {{"", "settings.txt"}, {"C:\\VeskDev", "C:/VeskDev/settings.txt"}, {"/v/", "/v/settings.txt"}};
    for (const Case& c : cases) {
        put_text("app_root", c.root);
        EXPECT_EQ(settings_path(), c.want);
    }
}

TEST_F(FolderEditorTest, SettingsReadBackRules) {
    put_text("app_root", "cfg");
    std::string file = "# VeskDev settings\r\n";
    for (int i = 0; i < 12; i++) file += "recent= p" + std::to_string(i) + " \r\n";
    file += "grid_step=0.25\r\ngrid_step=4\r\n  vesk_exe= /opt/vesk \r\nautosave=x\r\n";
    host_write("cfg/settings.txt", file);
    settings_load();
    EXPECT_EQ(list("recent").size(), 10u);
    EXPECT_EQ(list("recent")[9], "p9");
    EXPECT_EQ(num("grid_step"), 0.25);
    EXPECT_EQ(text("vesk_exe"), "/opt/vesk");
    EXPECT_EQ(num("autosave"), 0);
    EXPECT_EQ(num("dock_h"), 240);
}

// The dialog at 1280 x 720: content from (380, 194); switches at x 396 from y 230,
// 28 apart; grid field centred at (540, 390), autosave at (540, 422), the vesk.exe
// field at (670..880, 410..434), Close centred at (446, 467).
class SettingsDialogTest : public DialogRun<FolderEditorTest> {
protected:
    SettingsDialogTest() {
        host_write("cfg/.keep", "");
        put_text("app_root", "cfg");
    }
};

TEST_F(SettingsDialogTest, KeysAtOnceAndCloseSaves) {
    recent_add("projects/One/veskdev.toml");
    put_text("vesk_exe", "/opt/vesk/bin/vesk");
    rt::put("ui_sounds", 0.7);
    do_action("app.settings");
    frame();
    ASSERT_EQ(text("modal"), "settings");
    press(404, 238);  // "Native file dialogs" toggles on the press
    EXPECT_EQ(num("native_dialogs"), 1);
    frame();
    press(404, 238 + 3 * 28);  // 0.7 counts as on
    EXPECT_EQ(num("ui_sounds"), 0);
    frame();
    type_value(540, 390, "0.4567");
    EXPECT_EQ(num("grid_step"), 0.46);
    type_value(540, 422, "7.9");
    EXPECT_EQ(num("autosave"), 7);
    type_value(540, 390, "0.05");
    EXPECT_EQ(num("grid_step"), 0.1);

    // Focusing vesk.exe keeps the path; typing edits it.
    click(800, 422);
    EXPECT_EQ(text("focus"), "set_vesk");
    frame();
    EXPECT_EQ(text("vesk_exe"), "/opt/vesk/bin/vesk");
    input.typed = "\b\b\b\bvesk2";
    frame();
    EXPECT_EQ(text("vesk_exe"), "/opt/vesk/bin/vesk2");

    EXPECT_EQ(host_read("cfg/settings.txt"), "<missing>");
    click(446, 467);
    EXPECT_EQ(text("modal"), "");
    const std::string want =
        "# VeskDev settings\nrecent=projects/One/veskdev.toml\nnative_dialogs=1\ntheme_black=0\nload_last=1\n"
        "ui_sounds=0\ngrid_step=0.1\norbit_speed=1\nautosave=7\nvesk_exe=/opt/vesk/bin/vesk2\nleft_w=260\n"
        "insp_w=300\ndock_h=240\n";
    EXPECT_EQ(host_read("cfg/settings.txt"), want);

    // Read back into a fresh store.
    state_store().clear();
    put_text("app_root", "cfg");
    settings_load();
    EXPECT_EQ(settings_text(), want);
}
