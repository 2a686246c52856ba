// New Project, Add to Scene and the three text pages, run headless through whole
// editor frames at 1280 x 720 with a scripted mouse and typed text.
#include <cmath>

#include "editor/app.h"
#include "editor/commands.h"
#include "editor/dlg_add.h"
#include "editor/dlg_help.h"
#include "editor/dlg_scripting.h"
#include "editor/dlg_shortcuts.h"
#include "editor/menus.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

namespace {

// A running editor with the helpers of a scripted session; Base picks the platform.
template <class Base>
class DialogRun : public Base {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    EditorRun run;

    DialogRun() {
        raster.record = false;
        app_start(run);
    }
    void frame() {
        this->input.clock += 0.016;
        app_frame(run);
    }
    void move(double x, double y) {
        this->input.x = x;
        this->input.y = y;
        frame();
    }
    // Tiles act on the press, buttons on the release: a whole click.
    void click(double x, double y) {
        move(x, y);
        this->input.buttons[0] = true;
        frame();
        this->input.buttons[0] = false;
        frame();
    }
    void wheel(double amount) {
        this->input.wheel = amount;
        frame();
        this->input.wheel = 0;
    }
    // A frame with the named key down, then one without.
    void key(std::string_view name) {
        this->input.pressed.emplace(name);
        frame();
        this->input.pressed.clear();
        frame();
    }
    void escape() { key("escape"); }
};

using Dialogs = DialogRun<EditorTest>;
using FolderDialogs = DialogRun<FolderEditorTest>;

struct PageCase {
    const TextPage& (*page)();
    std::string_view open, modal;
    size_t lines;
    double max_scroll, wx, wy, last_line;  // the last line's offset below wy at the bottom
};

const PageCase kPages[] = {
    {help_page, "help.help", "help", 50, 520, 320, 134, 370},
    {shortcuts_page, "help.shortcuts", "shortcuts", 46, 448, 320, 134, 370},
    {scripting_page, "help.scripting", "scripting", 48, 396, 290, 114, 411},
};

}  // namespace

TEST(TextPages, LineCountsHeadingsAndLargestOffsets) {
    for (const PageCase& c : kPages) {
        const TextPage& p = c.page();
        EXPECT_EQ(p.lines.size(), c.lines) << c.modal;
        EXPECT_EQ(text_page_max_scroll(p), c.max_scroll) << c.modal;
        EXPECT_EQ(8 + (p.lines.size() - 1) * p.line_h - c.max_scroll, c.last_line) << c.modal;
        for (std::string_view line : p.lines) EXPECT_EQ(line.find('\n'), std::string_view::npos);
    }
    EXPECT_EQ(help_lines().front(), "#GETTING STARTED");
    EXPECT_EQ(help_lines().back(), "music and images are indexed as assets, and a hub level + title menu are scaffolded.");
    EXPECT_EQ(shortcut_lines().back(), "F1|Shortcuts");
    size_t headings = 0, blanks = 0, code = 0;
    for (std::string_view line : scripting_lines()) {
        headings += line.starts_with('#');
        blanks += line.empty();
        code += line.starts_with("  ");
    }
    EXPECT_EQ(headings, 7u);
    EXPECT_EQ(blanks, 6u);
    EXPECT_EQ(code, 28u);
    EXPECT_EQ(scripting_lines()[7], "  fn enemy_ready(i)                 # once, after the scene loads");
    for (std::string_view line : shortcut_lines()) EXPECT_TRUE(line.starts_with('#') || line.find('|') != line.npos);
}

TEST_F(EditorTest, TextPageLineRules) {
    RecordingRaster raster;
    UseRaster use_raster{raster};
    struct Case {
        const TextPage& (*page)();
        std::string_view line;
        std::vector<std::pair<double, std::string>> drawn;  // x and text of each text call
        double size;
    };
    const Case cases[] = {
        {shortcuts_page, "Ctrl+S|Save scene", {{0, "Ctrl+S"}, {174, "Save scene"}}, 12},
        {shortcuts_page, "F1", {{0, "F1"}}, 12},
        {shortcuts_page, "a|b|c", {{0, "a"}, {174, "b"}}, 12},
        {scripting_page, "  game_dt()", {{0, "  game_dt()"}}, 11},
        {scripting_page, "prose # not a heading", {{0, "prose # not a heading"}}, 12},
        {help_page, "Body", {{0, "Body"}}, 12},
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        c.page().line(100, 50, c.line);
        auto texts = raster.of("text");
        ASSERT_EQ(texts.size(), c.drawn.size()) << c.line;
        for (size_t i = 0; i < texts.size(); i++) {
            EXPECT_EQ(texts[i].args[1], 100 + c.drawn[i].first) << c.line;
            EXPECT_EQ(texts[i].text, c.drawn[i].second) << c.line;
            EXPECT_EQ(texts[i].args[3], c.size) << c.line;
        }
    }
    // Wider than the column: the longest prefix that fits, then "..".
    raster.calls.clear();
    help_page().line(0, 0, std::string(200, 'w'));
    auto texts = raster.of("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].text.ends_with(".."));
    EXPECT_LE(texts[0].text.size() * 6, 596u);
}

TEST_F(Dialogs, TextPagesScrollByWheelAndKeepTheirOffsets) {
    for (const PageCase& c : kPages) {
        do_action(c.open);
        frame();
        EXPECT_EQ(text("modal"), c.modal);
        EXPECT_EQ(num("wx"), c.wx);
        EXPECT_EQ(num("wy"), c.wy);
        std::string skey(c.page().scroll_key);
        EXPECT_EQ(num(skey), 0) << c.modal;
        // Over the Close button the wheel does nothing.
        move(c.wx + 50, c.wy + c.page().close_y + 13);
        wheel(-3);
        EXPECT_EQ(num(skey), 0) << c.modal;
        move(c.wx + 200, c.wy + 100);
        wheel(-2);
        EXPECT_EQ(num(skey), 48) << c.modal;
        for (int i = 0; i < 30; i++) wheel(-1);
        EXPECT_EQ(num(skey), c.max_scroll) << c.modal;
        // At the bottom the last line stands inside the area.
        std::string_view last = c.page().lines.back();
        last = last.substr(0, last.find('|'));  // a key row's key column
        raster.record = true;
        raster.calls.clear();
        frame();
        raster.record = false;
        bool seen = false;
        for (const RasterCall& call : raster.of("text"))
            if (call.text == last && call.args[1] == c.wx + 16) {
                EXPECT_EQ(call.args[2], c.wy + c.last_line) << c.modal;
                seen = true;
            }
        EXPECT_TRUE(seen) << c.modal;
        wheel(1);
        EXPECT_EQ(num(skey), c.max_scroll - 24) << c.modal;
        // Close, then reopen where it was left.
        click(c.wx + 50, c.wy + c.page().close_y + 13);
        EXPECT_EQ(text("modal"), "") << c.modal;
        do_action(c.open);
        frame();
        EXPECT_EQ(num(skey), c.max_scroll - 24) << c.modal;
        move(c.wx + 200, c.wy + 100);
        for (int i = 0; i < 40; i++) wheel(1);
        EXPECT_EQ(num(skey), 0) << c.modal;
        wheel(-1);
        key("escape");
        EXPECT_EQ(text("modal"), "") << c.modal;
    }
    // Each page kept its own offset.
    EXPECT_EQ(num("help_scroll"), 24);
    EXPECT_EQ(num("sc_scroll"), 24);
    EXPECT_EQ(num("scr_scroll"), 24);
}

TEST_F(Dialogs, TextPageThumbDragReachesBothEnds) {
    do_action("help.help");
    frame();
    // The bar's thumb at the top of its track, right edge of the 624-wide area.
    double bx = 320 + 8 + 624 - 10 + 4, top = 134 + 4;
    move(bx, top + 5);
    input.buttons[0] = true;
    frame();
    move(bx, top + 2000);
    EXPECT_EQ(num("help_scroll"), 520);
    move(bx, top - 2000);
    EXPECT_EQ(num("help_scroll"), 0);
    input.buttons[0] = false;
    frame();
    EXPECT_EQ(text("modal"), "help");
}

TEST_F(EditorTest, PaletteBlurbs) {
    EXPECT_EQ(kind_blurb("box"), "Solid block, wall, floor");
    EXPECT_EQ(kind_blurb("knot"), "Rosette chain of lit cubes");
    EXPECT_EQ(kind_blurb("bar"), "Health / progress");
    EXPECT_EQ(kind_blurb("Box"), "");
    EXPECT_EQ(kind_blurb(""), "");
    for (const Value& kinds : {rt::nd_kinds_3d(), rt::nd_kinds_2d()})
        for (const Value& k : list_items(kinds)) EXPECT_NE(kind_blurb(rt::display(k)), "") << rt::display(k);
}

// The palette at 1280 x 720: content from (340, 164); tile i at
// (356 + (i mod 4) * 146, 172 + floor(i / 4) * 72), 138 x 64.
TEST_F(Dialogs, PaletteTilesAddTheirKind) {
    auto tile_at = [](double i, double dx, double dy) {
        return std::pair{356 + std::fmod(i, 4) * 146 + dx, 172 + std::floor(i / 4) * 72 + dy};
    };
    struct Case {
        std::string_view scene_kind;
        double index;       // list position of the tile pressed
        double dy;          // where in the tile
        std::string kind;   // the kind of the node added
        std::string after;  // the dialog open afterwards
    };
    const Case cases[] = {
        {"3d", 1, 30, "box", ""},
        {"cutscene", 11, 30, "camera", ""},
        {"3d", 17, 58, "text3d", ""},  // under the Cancel button's top strip
        {"3d", 8, 30, "model", "picker"},
        {"2d", 4, 30, "bar", ""},
        {"2d", 0, 5, "panel", ""},
    };
    for (const Case& c : cases) {
        rt::sc_set("kind", rt::text(c.scene_kind));
        double before = rt::nd_count();
        do_action("node.palette");
        EXPECT_EQ(text("modal"), "addnode");
        auto [x, y] = tile_at(c.index, 100, c.dy);
        move(x, y);
        input.buttons[0] = true;
        frame();  // the press alone acts
        EXPECT_EQ(rt::nd_count(), before + 1) << c.kind;
        EXPECT_EQ(rt::display(rt::nd_get(sel_index(), "kind")), c.kind);
        EXPECT_EQ(text("modal"), c.after) << c.kind;
        input.buttons[0] = false;
        frame();
        EXPECT_EQ(rt::nd_count(), before + 1) << c.kind;
        put_text("modal", "");
    }
    // A 2-D scene has five tiles: nothing where a sixth would be.
    rt::sc_set("kind", rt::text("2d"));
    double before = rt::nd_count();
    do_action("node.palette");
    auto [x, y] = tile_at(5, 60, 30);
    click(x, y);
    EXPECT_EQ(rt::nd_count(), before);
    EXPECT_EQ(text("modal"), "addnode");
    // Cancel acts on the release; Escape closes too.
    click(340 + 300, 164 + 346 + 20);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(rt::nd_count(), before);
    do_action("node.palette");
    key("escape");
    EXPECT_EQ(text("modal"), "");
}

// New Project at 1280 x 720: the window 560 x 330 at (360, 175), content from (360, 209).
TEST_F(Dialogs, NewProjectFieldsAndFolderPickRoundTrip) {
    const double wx = 360, wy = 209;
    put_text("app_root", "/ed");
    do_action("project.new");
    frame();
    EXPECT_EQ(num("wx"), wx);
    EXPECT_EQ(num("wy"), wy);
    EXPECT_EQ(text("np_name"), "MyGame");
    EXPECT_EQ(text("np_dir"), "/ed/projects");
    EXPECT_EQ(text("focus"), "np_name");
    EXPECT_EQ(input.text_sets.back(), "MyGame");
    frame();
    input.typed = " 2\b3";
    frame();
    EXPECT_EQ(text("np_name"), "MyGame 3");
    // The width dragged far left stops at 320; the height dragged right moves 2 per pixel.
    move(wx + 150, wy + 123);
    input.buttons[0] = true;
    frame();
    move(wx + 150 - 2000, wy + 123);
    input.buttons[0] = false;
    frame();
    EXPECT_EQ(num("np_w"), 320);
    move(wx + 230, wy + 123);
    input.buttons[0] = true;
    frame();
    move(wx + 230 + 10.25, wy + 123);
    input.buttons[0] = false;
    frame();
    EXPECT_EQ(num("np_h"), 740);
    // The template list: while it is open Escape closes only the list; a row chosen is
    // stored by index (rows 22 px apart from 4 px below the list's top at wy + 104).
    EXPECT_EQ(num("np_tpl"), -12345);
    click(wx + 260, wy + 89);
    EXPECT_EQ(text("cb_open"), "np_tpl");
    escape();
    EXPECT_EQ(text("modal"), "newproject");
    EXPECT_EQ(text("cb_open"), "");
    click(wx + 260, wy + 89);
    click(wx + 200, wy + 104 + 4 + 3 * 22 + 11);
    frame();
    EXPECT_EQ(num("np_tpl"), 3);
    // Pick: the dialog gives way to the folder picker, which stays open.
    click(wx + 446, wy + 55);
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_mode"), "folder");
    EXPECT_EQ(text("pick_title"), "Folder that will hold the project folder");
    EXPECT_EQ(text("pick_act"), "project.new_dir");
    EXPECT_EQ(text("pick_exts"), "");
    // The picker accepts a folder: New Project comes back with it and the typed name,
    // and the name field is not focused again.
    put_text("pick_path", "/work/games");
    put_text("modal", "");
    do_action(text("pick_act"));
    frame();
    frame();
    EXPECT_EQ(text("modal"), "newproject");
    EXPECT_EQ(text("np_dir"), "/work/games");
    EXPECT_EQ(text("np_name"), "MyGame 3");
    EXPECT_EQ(text("focus"), "");
    // A picker closed without a choice leaves no dialog.
    click(wx + 446, wy + 55);
    EXPECT_EQ(text("modal"), "picker");
    key("escape");
    EXPECT_EQ(text("modal"), "");
    // Cancel and Escape close and create nothing.
    do_action("project.new");
    click(wx + 194, wy + 204);
    EXPECT_EQ(text("modal"), "");
    do_action("project.new");
    key("escape");
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("proj_root"), "<absent>");
}

TEST_F(Dialogs, NewProjectWidthTypedIsClampedAndWhole) {
    const double wx = 360, wy = 209;
    struct Case {
        std::string typed;
        double want;
    };
    const Case cases[] = {{"5000", 3840}, {"1000.7", 1000}, {"12", 320}, {"", 320}};  // nothing typed: unchanged
    for (const Case& c : cases) {
        do_action("project.new");
        frame();
        // A double click types into the field; a press elsewhere commits.
        click(wx + 150, wy + 123);
        click(wx + 150, wy + 123);
        EXPECT_EQ(text("focus"), "np_w") << c.typed;
        for (int i = 0; i < 6; i++) input.typed += '\b';
        input.typed += c.typed;
        frame();
        click(wx + 300, wy + 170);
        EXPECT_EQ(num("np_w"), c.want) << c.typed;
        put_text("modal", "");
    }
    // Escape while typing drops the text and closes the dialog in one frame.
    do_action("project.new");
    frame();
    click(wx + 150, wy + 123);
    click(wx + 150, wy + 123);
    input.typed = "\b\b\b\b999";
    frame();
    escape();
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(num("np_w"), 320);
}

TEST_F(FolderDialogs, NewProjectCreateBuildsTheProjectAfterClosing) {
    const double wx = 360, wy = 209;
    put_text("app_root", "");
    do_action("project.new");
    frame();
    frame();
    input.typed = "\b\b\b\b\b\bSky";
    frame();
    EXPECT_EQ(text("np_name"), "Sky");
    click(wx + 76, wy + 204);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("status"), "Created project Sky in projects/Sky");
    EXPECT_EQ(text("proj_root"), "projects/Sky");
    std::string toml = host_read("projects/Sky/veskdev.toml");
    EXPECT_TRUE(toml.starts_with("# VeskDev project\n")) << toml;
    EXPECT_NE(toml.find("start=scenes/level.vscene\n"), std::string::npos) << toml;
    EXPECT_NE(host_read("projects/Sky/scenes/level.vscene"), "<missing>");
    // The same name again is refused, with the dialog already gone.
    do_action("project.new");
    frame();
    click(wx + 76, wy + 204);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("status"), "Could not create projects/Sky");
}

// Pick and back through the built-in picker over a folder of the writable fake: the
// picker window 760 x 540 has its content at (260, 104).
TEST_F(FolderDialogs, NewProjectFolderPickRoundTripThroughThePicker) {
    const double wx = 360, wy = 209, pk_x = 260, pk_y = 104;
    host_write("games/readme.txt", "x");
    put_text("app_root", "");
    do_action("project.new");
    frame();
    frame();
    input.typed = "\b\b\b\b\b\bOrbit";
    frame();
    // A cancelled pick leaves no dialog and keeps the folder.
    click(wx + 446, wy + 55);
    EXPECT_EQ(text("modal"), "picker");
    click(pk_x + 644 + 52, pk_y + 484 + 14);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("np_dir"), "projects");
    // The dialog's folder is where the picker starts; Choose Folder takes the one shown.
    do_action("project.new");
    put_text("np_dir", "games");
    frame();
    click(wx + 446, wy + 55);
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_dir"), "games");
    click(pk_x + 528 + 55, pk_y + 484 + 14);
    EXPECT_EQ(text("modal"), "newproject");
    EXPECT_EQ(text("np_dir"), "games");
    EXPECT_EQ(text("np_name"), "Orbit");
    EXPECT_EQ(text("focus"), "");
    click(wx + 76, wy + 204);
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("status"), "Created project Orbit in games/Orbit");
    EXPECT_TRUE(host_read("games/Orbit/veskdev.toml").starts_with("# VeskDev project\n"));
}
