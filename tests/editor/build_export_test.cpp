// Build export: every generated file of a fixture project against reviewed copies
// under tests/editor/ref/export/ (VESK_UPDATE_REFS=1 writes them), the tables of the
// generators' cases, and failures said on a platform that cannot write.
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <algorithm>

#include "editor/build_export.h"
#include "editor/commands.h"
#include "editor/new_project.h"
#include "editor/project.h"
#include "editor/script_files.h"
#include "editor_fixture.h"
#include "reference_file.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "tests/rt/png_reference.h"

using namespace runtime;
using namespace editor;

namespace {

class ExportTest : public FolderEditorTest {
protected:
    // A project "g" beside a fake editor folder "ed" whose runtime sources hold their names.
    void fixture() {
        put_text("app_root", "ed");
        Value modules = runtime_files();
        for (const Value& f : list_items(modules)) host_write("ed/vesk/" + rt::display(f), rt::display(f));
        host_write("ed/vesk/plat_desktop.vesk", "desktop layer");
        host_write("ed/vesk/plat_os.vesk", "os layer");
        host_write("ed/assets/font.ttf", "editor font");
        host_write("g/assets/fonts/ui.ttf", "the project's own font");
        host_write("g/scripts/player.vesk", script_template("player"));
        host_write("g/scripts/Boss.vesk",
                   "# fn Boss_ready( is found even in a comment\nfn Boss_draw (i) {}\nfn Boss_hit(i, other) {}\n");
        host_write("g/scripts/notes.txt", "fn notes_ready(");
        mkdir(folder.host_path("g/scripts/old.vesk").c_str(), 0755);
        put_text("proj_root", "g");
        put_text("proj_name", "My Game");
        put_text("proj_title", "The \"Best\" Game");
        put_text("proj_author", "Ana \"Ace\" Lee");
        put_text("proj_icon", "assets/icon.svg");
        put_text("proj_version", "1.2.0");
        rt::list_push("proj_scenes", rt::text("scenes/title.vscene"));
        rt::list_push("proj_scenes", rt::text("scenes/level.vscene"));
        rt::put("proj_w", 1280.0);
        rt::put("proj_h", 720.0);
    }
    void expect_reference(std::string_view rel) {
        expect_reference_file("export", rel, host_read("g/" + std::string(rel)));
    }
};

}  // namespace

TEST_F(ExportTest, GeneratedFilesByteForByte) {
    fixture();
    do_action("build.gen");
    EXPECT_EQ(text("status"), "Generated main.vesk, Vesk.toml and build scripts in g");
    do_action("build.target:win");
    EXPECT_EQ(text("status"),
              "Build script written: g/build_win.bat   (vesk build . --platform win --pack --out dist)");
    do_action("build.target:rpi");
    EXPECT_EQ(text("build_last"), "rpi");
    for (std::string_view f : {"main.vesk", "main_os.vesk", "Vesk.toml", "veskos/Vesk.toml", "run.bat", "run.sh",
                               "BUILD.md", "build_win.bat", "build_win.sh", "build_rpi.bat", "build_rpi.sh"})
        expect_reference(f);
    // The runtime lies flat in rt/; the project's own font is kept.
    Value modules = runtime_files();
    for (const Value& f : list_items(modules)) {
        std::string path = rt::display(f);
        EXPECT_EQ(host_read("g/rt/" + rt::p_base(path)), path);
    }
    EXPECT_EQ(host_read("g/rt/plat_os.vesk"), "os layer");
    EXPECT_EQ(host_read("g/assets/fonts/ui.ttf"), "the project's own font");
}

TEST_F(ExportTest, EntryFileCases) {
    fixture();
    std::string desktop = gen_main_text("desktop"), os = gen_main_text("os");
    EXPECT_EQ(os, std::string(desktop).replace(desktop.find("plat_desktop"), 12, "plat_os"));
    // The hook list's order, not the file's; a blank before "(" is no definition.
    EXPECT_NE(desktop.find("    if name == \"Boss\" {\n"
                           "        if hook == \"ready\" { Boss_ready(i)  return 1.0 }\n"
                           "        if hook == \"hit\" { Boss_hit(i, arg)  return 1.0 }\n"
                           "        return 0.0\n"),
              std::string::npos);
    EXPECT_NE(desktop.find("use \"scripts/Boss.vesk\"\n"), std::string::npos);
    // Boss.VESK is listed as Boss, but read where its `use` line looks: on a disk that tells
    // the letter cases apart there is no such file, so no hook is dispatched to it.
    std::rename(folder.host_path("g/scripts/Boss.vesk").c_str(), folder.host_path("g/scripts/Boss.VESK").c_str());
    std::string upper = gen_main_text("desktop");
    EXPECT_NE(upper.find("use \"scripts/Boss.vesk\"\n"), std::string::npos);
    EXPECT_NE(upper.find("    if name == \"Boss\" {\n        return 0.0\n    }\n"), std::string::npos);
    EXPECT_EQ(desktop.find("notes"), std::string::npos);
    EXPECT_EQ(desktop.find("old"), std::string::npos);
    // Fields of the game_boot line: the first scene without a start, the title's quotes
    // and backslashes, a size with a fraction.
    put_text("proj_title", "A \\ \"B\"");
    rt::put("proj_w", 1280.5);
    EXPECT_NE(gen_main_text("os").find("    game_boot(\"scenes/title.vscene\", \"A \\\\ 'B'\", 1280.5, 720.0)\n"),
              std::string::npos);
    // No project, no scripts: the dispatcher is empty.
    state_store().clear();
    std::string bare = gen_main_text("desktop");
    EXPECT_NE(bare.find("\nfn user_scripts() { return [] }\n\nfn user_script(name, hook, i, dt, arg) {\n    return 0.0\n}\n"),
              std::string::npos);
    EXPECT_NE(bare.find("    game_boot(\"\", \"Game\", 1280.0, 720.0)\n"), std::string::npos);
}

TEST_F(ExportTest, ManifestAndLookupCases) {
    struct Name {
        const char* name;
        std::string_view package;
    };
    for (Name c : {Name{"My Game", "my-game"}, Name{"Ünïcode Quest", "ünïcode-quest"}, Name{nullptr, "game"}}) {
        state_store().clear();
        if (c.name) put_text("proj_name", c.name);
        EXPECT_NE(gen_vesk_toml().find("\nname = \"" + std::string(c.package) + "\"\n"), std::string::npos) << c.package;
        EXPECT_NE(gen_kernel_toml().find("name = \"veskos-" + std::string(c.package) + "-rpi\""), std::string::npos);
    }
    EXPECT_EQ(gen_build_md().substr(0, 12), "# Building \n");
    std::string toml = gen_vesk_toml();
    EXPECT_NE(toml.find("kind = \"game\"\nincludes"), std::string::npos);  // no icon line
    EXPECT_NE(toml.find("version = \"0.1.0\""), std::string::npos);
    // Quotes and backslashes stay inside their TOML strings.
    put_text("proj_name", "a\"b\\c");
    put_text("proj_author", "x\"y");
    toml = gen_vesk_toml();
    EXPECT_NE(toml.find("name = \"a\\\"b\\\\c\"\n"), std::string::npos);
    EXPECT_NE(toml.find("authors = [\"x\\\"y\"]"), std::string::npos);
    // The tool chain: the setting as set, else the release build beside the editor, else "vesk".
    put_text("vesk_exe", "C:/tools/vesk.exe");
    EXPECT_EQ(vesk_exe_path(), "C:/tools/vesk.exe");
    EXPECT_NE(gen_run_bat().find("set VESK=C:\\tools\\vesk.exe\r\n"), std::string::npos);
    put_text("vesk_exe", "");
    put_text("app_root", "home/editor");
    EXPECT_EQ(vesk_exe_path(), "vesk");
    host_write("home/vesk/target/release/vesk.exe", "");
    EXPECT_EQ(vesk_exe_path(), "home/vesk/target/release/vesk.exe");
}

TEST_F(ExportTest, TargetCases) {
    struct Case {
        std::string_view t, title, icon, command;
    };
    const Case cases[] = {
        {"web", "Web (WASM)", "globe", "vesk build . --platform web --out dist"},
        {"lin", "Linux x86-64", "terminal", "vesk build . --platform lin --pack --out dist"},
        {"zx81", "VeskOS app", "chip", "vesk build . --platform zx81 --pack --out dist"},
        {"", "VeskOS app", "chip", "vesk build . --platform  --pack --out dist"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_target_title(c.t), c.title) << c.t;
        EXPECT_EQ(build_target_icon(c.t), c.icon) << c.t;
        EXPECT_EQ(build_command(c.t), c.command) << c.t;
    }
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    EXPECT_EQ(lines(gen_build_bat("veskos")), 12);
    EXPECT_EQ(lines(gen_build_bat("mac")), 10);
    EXPECT_EQ(lines(gen_build_sh("rpi")), 5);
    EXPECT_NE(gen_build_sh("web").find("\"$VESK\" build . --platform web --out dist\n"), std::string::npos);
    // "vesk " goes in one pass left to right: what the pass leaves behind stays.
    EXPECT_NE(gen_build_sh("vevesk sk").find("\n\"$VESK\" build . --platform vesk --pack --out dist\n"),
              std::string::npos);
    EXPECT_NE(gen_build_bat("vevesk sk").find("\" build . --platform vesk --pack --out dist\r\n"), std::string::npos);
    // Only the first ten characters after the command's prefix name the target.
    fixture();
    do_action("build.target:abcdefghijklmno");
    EXPECT_EQ(text("build_last"), "abcdefghij");
    EXPECT_NE(host_read("g/build_abcdefghij.sh"), "<missing>");
}

namespace {

// The start scene, title and size of main.vesk's game_boot line, its literals read back
// as the language reads them ("\\" is one backslash).
struct BootLine {
    std::vector<std::string> texts;
    std::vector<double> numbers;
};
BootLine boot_line(const std::string& main) {
    BootLine b;
    size_t at = main.find("    game_boot(");
    if (at == std::string::npos) return b;
    size_t end = main.find(")\n", at);
    for (size_t i = at + 14; i < end; i++) {
        if (main[i] == '"') {
            std::string t;
            for (i++; i < end && main[i] != '"'; i++) t += main[i] == '\\' ? main[++i] : main[i];
            b.texts.push_back(t);
        } else if (std::isdigit(static_cast<unsigned char>(main[i]))) {
            size_t used = 0;
            b.numbers.push_back(std::stod(main.substr(i), &used));
            i += used - 1;
        }
    }
    return b;
}

}  // namespace

// The written folder played as its main.vesk says, by the host's game loop: game_boot
// with the fields of its game_boot line, from the game's own folder, then game_frame at
// a fixed step of 1/60 s: the title menu, Enter on Start, the level.
TEST_F(ExportTest, ExportedGamePlaysFromItsFolder) {
    fixture();
    const char* source = std::getenv("VESK_SOURCE");
    ASSERT_TRUE(source);
    for (auto [from, to] : {std::pair{"menu", "title"}, std::pair{"level", "level"}}) {
        std::ifstream in(std::string(source) + "/tests/rt/play_game/scenes/" + from + ".vscene", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << from;
        host_write("g/scenes/" + std::string(to) + ".vscene", bytes.str());
    }
    do_action("build.gen");
    BootLine boot = boot_line(host_read("g/main.vesk"));
    ASSERT_EQ(boot.texts, (std::vector<std::string>{"scenes/title.vscene", "The 'Best' Game"}));
    ASSERT_EQ(boot.numbers, (std::vector<double>{1280, 720}));

    RunContext game;
    RunContextScope scope{game};
    fs_set_current_folder(std::string("g"));
    ASSERT_TRUE(rt::game_boot(boot.texts[0], rt::text(boot.texts[1]), boot.numbers[0], boot.numbers[1]));
    EXPECT_EQ(rt::display(rt::get_value(rt::keys::proj_root)), "g");
    auto frame = [&] {
        input.clock += 1.0 / 60;
        rt::game_frame();
    };
    for (int i = 0; i < 10; i++) frame();
    frame();
    input.pressed = {"enter"};  // the title menu's Start
    frame();
    input.pressed.clear();
    frame();
    EXPECT_EQ(rt::display(rt::get_value(rt::keys::game_scene)), "scenes/level.vscene");
    for (int i = 0; i < 30; i++) frame();
    expect_matches_reference(game.window.surface, "exported_game.png", "tests/editor/ref/export/");
    rt::game_shutdown();
    EXPECT_EQ(rt::game_quit(), 1);
}

// The platform of this system writes nothing: each step says what it could not write.
TEST_F(EditorTest, ExportOnAReadOnlyTarget) {
    do_action("build.target:win");
    EXPECT_EQ(text("status"), "Open or create a project first");
    EXPECT_EQ(text("build_last"), "<absent>");
    put_text("proj_root", "/p");
    do_action("build.gen");
    EXPECT_EQ(text("status"), "Could not write /p/main.vesk");
    do_action("build.target:web");
    EXPECT_EQ(text("status"), "Could not write /p/main.vesk");
    EXPECT_EQ(text("build_last"), "web");
    do_action("build.run");
    EXPECT_EQ(text("status"), "Could not launch /p/run.sh");
}
