// Script files: templates, the listing rule, opening and saving the buffer, and
// creating a script from a typed name.
#include <sys/stat.h>

#include <algorithm>

#include "editor/dock_tools.h"
#include "editor/script_files.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;
using namespace editor;

TEST_F(FolderEditorTest, ScriptTemplatesAndListing) {
    // Only the lengths of these two templates are pinned, so any edit to their text has to update
    // the numbers here.
    EXPECT_EQ(script_template("player").size(), 602u);
    EXPECT_EQ(script_template("rhythm").size(), 234u);
    // The script's name goes into the heading comment and into both function names.
    EXPECT_EQ(script_template("enemy"),
              "# enemy.vesk - attach by typing `enemy` in a node's Script field.\n\nfn enemy_ready(i) {\n}\n\n"
              "fn enemy_update(i, dt) {\n    # nd_get(i, \"px\") / nd_set(i, \"py\", v) read and write the node; "
              "game_* helpers are in rt/rt_game.vesk\n}\n");
    EXPECT_TRUE(script_list().empty());  // no project
    host_write("g/scripts/a.vesk", "");
    // The extension matches in any letter case.
    host_write("g/scripts/B.VESK", "");
    host_write("g/scripts/readme.md", "");
    // The listing does not go down into subfolders.
    host_write("g/scripts/sub/c.vesk", "");
    // A folder named like a script must not be listed. It is made directly on disk, so it has to
    // come after the writes above have put g/scripts there.
    mkdir(folder.host_path("g/scripts/old.vesk").c_str(), 0755);
    put_text("proj_root", "g");
    std::vector<std::string> got = script_list();
    // Sorted here so the check does not rest on the order the folder is read in; capitals sort
    // before small letters.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"g/scripts/B.VESK", "g/scripts/a.vesk"}));
}

TEST_F(FolderEditorTest, OpenAndSaveKeepTheFile) {
    struct Case {
        std::string_view file;
        std::vector<std::string> lines;
        std::string_view saved;
    };
    // Carriage returns are dropped wherever they stand and only line feeds split, so "p\rq" stays
    // one line. Saving ends each line with a line feed, which is why "a\r\nb" comes back as
    // "a\nb\n" and an empty file, being one empty line, as "\n".
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}, "a\nb\n"},
        {"", {""}, "\n"},
        {"x\ny\n", {"x", "y"}, "x\ny\n"},  // a final line feed adds no line
        {"x\n\n", {"x", ""}, "x\n\n"},
        {"p\rq", {"pq"}, "pq\n"},
    };
    for (const Case& c : cases) {
        host_write("s.vesk", c.file);
        script_open("s.vesk");
        EXPECT_EQ(list("ed_lines"), c.lines) << c.file;
        // Set by hand, as no typing happens here, so the 0 below shows the save cleared it.
        rt::put("ed_dirty", 1.0);
        script_save();
        EXPECT_EQ(host_read("s.vesk"), c.saved);
        EXPECT_EQ(text("status"), "Saved s.vesk");
        EXPECT_EQ(num("ed_dirty"), 0);
    }
    // A file that cannot be read still opens, as one empty line under the requested path.
    script_open("missing.vesk");
    EXPECT_EQ(list("ed_lines"), std::vector<std::string>{""});
    EXPECT_EQ(text("ed_path"), "missing.vesk");
}

TEST_F(FolderEditorTest, CreateFromATypedName) {
    script_create("x");
    EXPECT_EQ(text("status"), "Open a project first");
    host_write("g/scripts/keep.txt", "");
    put_text("proj_root", "g");
    rt::sc_new(rt::text("L"), rt::text("3d"));
    double row = rt::nd_add(rt::text("actor"), rt::text("Guard"), 0);
    sel_set(rt::nd_id(row));
    // Counted after the node is set up, so the checks below see only what creating a script adds.
    double undo = rt::list_len("undo");
    // The typed name is trimmed, put in lower case and its inner space turned into "_". The result
    // names the file, fills the template and goes into the node's scr field.
    script_create("  My Enemy ");
    EXPECT_EQ(host_read("g/scripts/my_enemy.vesk"), script_template("my_enemy"));
    EXPECT_EQ(rt::display(rt::nd_get(row, "scr")), "my_enemy");
    // Attaching changes the scene, so it takes one undo entry.
    EXPECT_EQ(rt::list_len("undo"), undo + 1);
    EXPECT_EQ(text("status"), "Script my_enemy.vesk attached to Guard");
    EXPECT_EQ(text("ed_path"), "g/scripts/my_enemy.vesk");
    EXPECT_EQ(num("dock_tab"), 2);
    // A node with a script keeps it; the name is still said.
    script_create("Player");
    EXPECT_EQ(host_read("g/scripts/player.vesk"), script_template("player"));
    EXPECT_EQ(rt::display(rt::nd_get(row, "scr")), "my_enemy");
    // The node's field was left alone, so no undo entry is taken this time.
    EXPECT_EQ(rt::list_len("undo"), undo + 1);
    EXPECT_EQ(text("status"), "Script player.vesk attached to Guard");
    sel_clear();
    script_create("rhythm");
    EXPECT_EQ(text("status"), "Script rhythm.vesk");
    // Emptied first, so a blank name can be seen to report nothing at all.
    status("");
    script_create("   ");
    EXPECT_EQ(text("status"), "");
    // A name is one file of scripts/, never a path.
    for (std::string_view bad : {"../x", "a/b", "a\\b"}) {
        // Either kind of slash is refused, and the message repeats the name as typed.
        script_create(bad);
        EXPECT_EQ(text("status"), "Not a script name: " + std::string(bad));
    }
    EXPECT_EQ(host_read("x.vesk"), "<missing>");
}

TEST(ScriptLineColour, ClassesByTheLineStart) {
    struct Case {
        std::string_view line;
        double colour;
    };
    // Leading spaces are skipped before the match. A bare prefix is not enough for fn and if, so
    // "fnord()" and "iffy" are plain, but it is for return, so "returnx" gets the binding colour.
    const Case cases[] = {{"  #x", rt::theme::code_comment},  {"fn a() {", rt::theme::code_function},
                          {"fnord()", rt::theme::code_plain},   {"return", rt::theme::code_binding},
                          {"returnx", rt::theme::code_binding}, {"bind y = 1", rt::theme::code_binding},
                          {"elseif", rt::theme::code_control},  {"while x {", rt::theme::code_control},
                          {"iffy", rt::theme::code_plain}};
    for (const Case& c : cases) EXPECT_EQ(script_line_col(c.line), c.colour) << c.line;
}
