/*
 * Checks project paths, the recent-projects list, project files and the settings file by setting
 * named state values, calling the editor functions and reading state or written files back. The
 * functions share that state: proj_root decides how paths resolve, app_root where settings live,
 * and the recent list appears both in the settings file and in the menu rows. Two tests compare
 * whole written files byte for byte, so a change to key order, defaults or line ends shows up
 * there. Tests that need files write them first with host_write, then load.
 */
#include "editor/project.h"

#include "editor/recent.h"
#include "editor/settings.h"
#include "editor_fixture.h"

using namespace runtime;
using namespace host;
using namespace editor;

TEST_F(EditorTest, ProjectPathForms) {
    struct Case {
        const char* root;
        const char* path;
        const char* abs;
        const char* rel;
    };
    // Absolute paths get forward slashes even without a root, while a relative path with no root
    // keeps its backslashes in abs and loses them only in rel. The root matches regardless of
    // case, so "/P/Scenes/A.vscene" under "/p" gives "Scenes/A.vscene" with its own case kept. It
    // must end at a separator: "/pq/a.vscene" is outside "/p", and the root itself stays "/p".
    const Case cases[] = {
        {"", "", "", ""},
        {"", "C:\\games\\a.vscene", "C:/games/a.vscene", "C:/games/a.vscene"},
        {"", "scenes\\a.vscene", "scenes\\a.vscene", "scenes/a.vscene"},
        {"/p", "scenes\\a.vscene", "/p/scenes/a.vscene", "scenes/a.vscene"},
        {"/p", "C:\\games\\a.vscene", "C:/games/a.vscene", "C:/games/a.vscene"},
        {"/p", "/P/Scenes/A.vscene", "/P/Scenes/A.vscene", "Scenes/A.vscene"},
        {"/p", "/p", "/p", "/p"},
        {"/p", "/pq/a.vscene", "/pq/a.vscene", "/pq/a.vscene"},
        {"/p/", "x.vscene", "/p/x.vscene", "x.vscene"},
    };
    for (const Case& c : cases) {
        put_text("proj_root", c.root);
        EXPECT_EQ(proj_abs(c.path), c.abs) << c.root << " " << c.path;
        EXPECT_EQ(proj_rel(c.path), c.rel) << c.root << " " << c.path;
    }
    put_text("proj_root", "");
    EXPECT_EQ(proj_file(), "veskdev.toml");
    put_text("proj_root", "/p");
    EXPECT_EQ(proj_file(), "/p/veskdev.toml");
}

TEST_F(EditorTest, RecentListAndRows) {
    recent_add("p/A/veskdev.toml");
    recent_add("p/B/veskdev.toml");
    recent_add("p/A/veskdev.toml");
    // Adding A again moves it to the front instead of listing it twice. The rows are already up to
    // date here because recent_add refreshes them; the label is the folder that holds the file,
    // and the number after the colon is the index in the list.
    EXPECT_EQ(list("recent"), (std::vector<std::string>{"p/A/veskdev.toml", "p/B/veskdev.toml"}));
    Value rows = rt::get_value("recent_menu", Value::none());
    ASSERT_TRUE(rows.is_list());
    EXPECT_EQ(rt::display(list_index_get(rows, 0)), "A|project.recent:0||folder");
    EXPECT_EQ(rt::display(list_index_get(rows, 1)), "B|project.recent:1||folder");
    // Case and separators count; the eleventh entry falls off.
    recent_add("P/A/veskdev.toml");
    // Ten distinct adds fill the list and push out everything earlier, leaving q/9 first and q/0
    // last.
    for (int i = 0; i < 10; i++) recent_add("q/" + std::to_string(i) + "/veskdev.toml");
    std::vector<std::string> r = list("recent");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r.front(), "q/9/veskdev.toml");
    EXPECT_EQ(r.back(), "q/0/veskdev.toml");
    // No "/" gives an empty label; an empty list the one placeholder row.
    rt::list_clear("recent");
    recent_add("veskdev.toml");
    EXPECT_EQ(rt::display(list_index_get(rt::get_value("recent_menu", Value::none()), 0)),
              "|project.recent:0||folder");
    rt::list_clear("recent");
    // Clearing the list directly leaves the menu rows as they were, so they need an explicit
    // rebuild.
    recent_menu_rebuild();
    rows = rt::get_value("recent_menu", Value::none());
    EXPECT_EQ(rt::length(rows), 1);
    EXPECT_EQ(rt::display(list_index_get(rows, 0)), "(empty)|none||");
}

// A project file read with CRLF lines, odd keys and duplicates writes back in the fixed
// LF form.
TEST_F(FolderEditorTest, ProjectFileGolden) {
    host_write("projects/Demo/veskdev.toml",
               "# VeskDev project\r\n"
               "  name=Demo  \r\n"
               "Name=Other\r\n"
               "name=Second\r\n"
               "window=1920x1080x2\r\n"
               "author= Ann\r\n"
               "scene=scenes/a.vscene\r\n"
               "scene=scenes/a.vscene\r\n"
               "extra=dropped\r\n");
    // The first "name" wins, and "Name" is a different key. Outer blanks on a line are trimmed,
    // but the one after "author=" belongs to the value and survives the save. With no title given,
    // the name is used.
    ASSERT_TRUE(proj_load("projects/Demo/veskdev.toml"));
    EXPECT_EQ(text("proj_root"), "projects/Demo");
    EXPECT_EQ(text("status"), "Opened project Demo");
    EXPECT_EQ(text("proj_title"), "Demo");
    EXPECT_TRUE(proj_save());
    // Both scene lines are kept on load and save, whereas proj_add_scene skips an exact duplicate.
    EXPECT_EQ(host_read("projects/Demo/veskdev.toml"),
              "# VeskDev project\n"
              "name=Demo\n"
              "title=Demo\n"
              "version=0.1.0\n"
              "author= Ann\n"
              "start=\n"
              "window=1920x1080\n"
              "fps=60\n"
              "icon=\n"
              "source_root=\n"
              "assets=assets\n"
              "scripts=scripts\n"
              "scene=scenes/a.vscene\n"
              "scene=scenes/a.vscene\n");
    EXPECT_EQ(list("recent"), std::vector<std::string>{"projects/Demo/veskdev.toml"});
}

TEST_F(FolderEditorTest, ProjectDefaultsAndWindowValues) {
    struct Case {
        const char* window;
        double w, h;
    };
    // Only a lower-case x separates the two numbers, so "1280X720" gives width 0 and not 1280. A
    // missing height falls back to 720, and a third part is ignored.
    const Case cases[] = {{"800", 800, 720}, {"", 0, 720}, {"1280X720", 0, 720}, {"1920x1080x2", 1920, 1080}};
    for (const Case& c : cases) {
        host_write("g/veskdev.toml", std::string("window=") + c.window + "\n");
        ASSERT_TRUE(proj_load("g/veskdev.toml"));
        EXPECT_EQ(num("proj_w"), c.w) << c.window;
        EXPECT_EQ(num("proj_h"), c.h) << c.window;
    }
    // A lone comment line is enough for the load to succeed; the name then comes from the folder.
    host_write("projects/Demo/veskdev.toml", "# VeskDev project\n");
    ASSERT_TRUE(proj_load("projects/Demo/veskdev.toml"));
    EXPECT_EQ(text("proj_name"), "Demo");
    EXPECT_EQ(text("proj_version"), "0.1.0");
    EXPECT_EQ(num("proj_fps"), 60);
    EXPECT_EQ(list("proj_scenes").size(), 0u);
    // Missing or empty files change nothing.
    host_write("empty/veskdev.toml", "");
    EXPECT_FALSE(proj_load("empty/veskdev.toml"));
    EXPECT_FALSE(proj_load("nothing/veskdev.toml"));
    EXPECT_EQ(text("proj_root"), "projects/Demo");
}

TEST_F(FolderEditorTest, ProjectScenesAddAndRemove) {
    host_write("p/veskdev.toml", "name=P\n");
    ASSERT_TRUE(proj_load("p/veskdev.toml"));
    proj_add_scene("scenes/a.vscene");
    // The first scene added becomes the start scene, since none was set.
    EXPECT_EQ(text("proj_start"), "scenes/a.vscene");
    proj_add_scene("Scenes/a.vscene");
    proj_add_scene("scenes/a.vscene");
    EXPECT_EQ(list("proj_scenes"), (std::vector<std::string>{"scenes/a.vscene", "Scenes/a.vscene"}));
    proj_remove_scene("scenes/a.vscene");
    EXPECT_EQ(list("proj_scenes"), std::vector<std::string>{"Scenes/a.vscene"});
    // Removing a scene from the list does not touch proj_start, even when it named that scene.
    EXPECT_EQ(text("proj_start"), "scenes/a.vscene");
    // No proj_save call is made here: the list changes write the project file themselves.
    EXPECT_NE(host_read("p/veskdev.toml").find("scene=Scenes/a.vscene\n"), std::string::npos);
}

TEST_F(FolderEditorTest, OpenProjectPath) {
    EXPECT_FALSE(project_open_path("nowhere"));
    EXPECT_EQ(text("status"), "Not a VeskDev project: nowhere");
    host_write("p/veskdev.toml", "name=P\n");
    EXPECT_TRUE(project_open_path("p"));
    // The project lists no scenes, so opening it ends in a new unsaved scene, whose status is the
    // last one set.
    EXPECT_EQ(text("status"), "New 3d scene (unsaved)");
    EXPECT_EQ(num("dirty"), 1);
    EXPECT_EQ(num("as_stale"), 1);
}

TEST_F(EditorTest, SettingsPath) {
    put_text("app_root", "C:\\Editor\\");
    // Separators are normalised and a trailing one is not doubled; an empty root adds no leading
    // slash.
    EXPECT_EQ(settings_path(), "C:/Editor/settings.txt");
    put_text("app_root", "");
    EXPECT_EQ(settings_path(), "settings.txt");
    put_text("app_root", "/e");
    EXPECT_EQ(settings_path(), "/e/settings.txt");
}

TEST_F(FolderEditorTest, SettingsGolden) {
    put_text("app_root", "ed");
    std::string file = "# VeskDev settings\r\n";
    for (int i = 0; i < 12; i++) file += "recent=r" + std::to_string(i) + "/veskdev.toml\r\n";
    // The blank before "=" makes this key "autosave ", which matches nothing, so autosave keeps
    // its default of 3. For left_w the first of the two lines counts.
    file += "autosave = 5\r\n"
            "  left_w=300\r\n"
            "left_w=400\r\n"
            "grid_step=0.25\r\n"
            "vesk_exe=C:\\Vesk Tools\\vesk.exe\r\n"
            "theme_black=yes\r\n";
    host_write("ed/settings.txt", file);
    settings_load();
    // Of the twelve entries the first ten, r0 to r9, are kept in file order.
    EXPECT_EQ(list("recent").size(), 10u);
    EXPECT_EQ(num("autosave"), 3);
    EXPECT_EQ(num("left_w"), 300);
    // A value that is not a number, such as "yes", reads as 0.
    EXPECT_EQ(num("theme_black"), 0);
    settings_save();
    std::string want = "# VeskDev settings\n";
    for (int i = 0; i < 10; i++) want += "recent=r" + std::to_string(i) + "/veskdev.toml\n";
    want += "native_dialogs=0\ntheme_black=0\nload_last=1\nui_sounds=0\ngrid_step=0.25\norbit_speed=1\n"
            "autosave=3\nvesk_exe=C:\\Vesk Tools\\vesk.exe\nleft_w=300\ninsp_w=300\ndock_h=240\n";
    EXPECT_EQ(host_read("ed/settings.txt"), want);
    // What was written reads back to the same text.
    state_store().clear();
    // Clearing the store also drops app_root, which must be set again before settings_load can
    // find the file.
    put_text("app_root", "ed");
    settings_load();
    EXPECT_EQ(settings_text(), want);
}

TEST_F(EditorTest, SettingsOnReadOnlyTarget) {
    put_text("app_root", "home/vesk");
    settings_load();  // no file: nothing set
    // The defaults are not filled in either when there is no file: -12345 is what num gives for an
    // unset value.
    EXPECT_EQ(num("autosave"), -12345);
    RecordingPlatform rec;
    UsePlatform use(rec);
    EXPECT_EQ(settings_save(), 0);
    // The recorder is installed after settings_load, so it sees the save alone; the save must
    // return 0 without attempting a write.
    for (const auto& c : rec.calls) EXPECT_NE(c.name, "plat_write");
}
