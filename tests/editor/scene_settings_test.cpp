// The Scene Settings dialog run headless: every field written into the scene at once,
// and the Pick buttons' round trips through the file picker.
#include "editor/commands.h"
#include "editor/menus.h"
#include "dialogs_run.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

// The window is 540 x 434 at (370, 123): content from (370, 157); rows every 34 px
// from y 163, controls from x 480.
class SceneSettingsTest : public DialogRun<FolderEditorTest> {
protected:
    std::string field(std::string_view f) { return rt::display(rt::sc_get(f, rt::text("<none>"))); }
    double number(std::string_view f) { return rt::to_number(rt::sc_get(f, rt::num(-1))); }
    void open() {
        do_action("scene.settings");
        frame();
        rt::put("dirty", 0.0);
    }
};

TEST_F(SceneSettingsTest, FieldsAreWrittenAtOnce) {
    rt::sc_set("name", rt::text("Level"));
    open();
    ASSERT_EQ(text("modal"), "scene");
    // Focusing the name keeps it; typing edits it and marks the scene changed.
    click(700, 176);
    EXPECT_EQ(text("focus"), "scn_name");
    frame();
    EXPECT_EQ(field("name"), "Level");
    EXPECT_EQ(num("dirty"), 0);
    input.typed = " 2\b3";
    frame();
    EXPECT_EQ(field("name"), "Level 3");
    EXPECT_EQ(num("dirty"), 1);
    click(900, 560);  // a press outside gives up the keyboard

    // Kind from the combo list (rows from y 229); picking it again still marks.
    click(560, 210);
    click(560, 229 + 22 + 11);
    frame();
    EXPECT_EQ(field("kind"), "2d");
    rt::put("dirty", 0.0);
    click(560, 210);
    click(560, 229 + 22 + 11);
    frame();
    EXPECT_EQ(num("dirty"), 1);

    // Background red typed as 200, then 300 (clamped); green and blue stay.
    rt::sc_set("bg", rt::num(rt::c_rgb(8, 9, 11)));
    type_value(507, 244, "200");
    EXPECT_EQ(number("bg"), 200 * 65536 + 9 * 256 + 11);
    type_value(507, 244, "300");
    EXPECT_EQ(number("bg"), 255 * 65536 + 9 * 256 + 11);

    // Timeline: 12.34 s stored as 12.3, 59.9 fps as 59, 0.2 s raised to 0.5.
    type_value(520, 278, "12.34");
    EXPECT_DOUBLE_EQ(number("len"), 12.3);
    type_value(606, 278, "59.9");
    EXPECT_EQ(number("fps"), 59);
    type_value(520, 278, "0.2");
    EXPECT_DOUBLE_EQ(number("len"), 0.5);

    // Fog: emptied, the option goes.
    rt::sc_ex_set("fog", rt::text("30,72,158,8,34"));
    click(650, 448);
    frame();
    EXPECT_EQ(rt::display(rt::sc_ex("fog", rt::text("<none>"))), "30,72,158,8,34");
    input.typed = std::string(14, '\b');
    frame();
    EXPECT_EQ(rt::display(rt::sc_ex("fog", rt::text("<none>"))), "<none>");

    click(436, 522);  // Close
    EXPECT_EQ(text("modal"), "");
}

// Music from the picker: the project's music/theme.ogg is stored project-relative and
// the dialog is open again; a cancelled pick leaves no dialog and the field alone.
TEST_F(SceneSettingsTest, MusicPickRoundTrip) {
    host_write("proj/music/theme.ogg", "ogg");
    host_write("proj/veskdev.toml", "# VeskDev project\n");
    put_text("proj_root", "proj");
    rt::sc_set("music", rt::text("old.wav"));
    open();
    click(816, 414);
    ASSERT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_title"), "Background music");
    EXPECT_EQ(text("pick_exts"), "wav,ogg,mp3,flac");
    EXPECT_EQ(text("pick_dir"), "proj");
    click(956, 602);  // Cancel
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(field("music"), "old.wav");
    frame();
    EXPECT_EQ(text("modal"), "");

    open();
    click(816, 414);
    // The picker's content starts at (260, 104): rows centred at y 159 + 22 r.
    click(500, 159);  // "music"
    click(843, 602);  // Open enters the folder
    EXPECT_EQ(text("pick_dir"), "proj/music");
    click(500, 159);  // "theme.ogg"
    click(843, 602);
    EXPECT_EQ(text("modal"), "scene");
    EXPECT_EQ(field("music"), "music/theme.ogg");
    EXPECT_EQ(num("dirty"), 1);
    frame();
    EXPECT_EQ(text("modal"), "scene");
}
