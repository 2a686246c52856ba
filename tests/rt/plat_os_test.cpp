/*
 * Checks the plat_ wrappers, which turn a typed call into an operation with a list of arguments
 * and hand it to the platform installed at that moment. Without an override an operation gives a
 * fixed answer, while file reads come from the embedded files and images and text go to the
 * raster. UsePlatform installs a fake for the length of a scope: one fake records calls and
 * returns preset answers, the other keeps files in a host folder of its own. The folder tests then
 * check on the host's file system that writes stay inside that folder, also when links in it lead
 * elsewhere.
 */
#include "rt/plat_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "host/plat_fakes.h"
#include "rt/plat_os_keys.h"
#include "runtime/embedded_files.h"
#include "tests/rt/rt_fixture.h"

using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;
// The built-in files are registered for each test, so paths such as assets/font.ttf resolve here
// while no/such.png does not.
class PlatOs : public RtTest {
protected:
    PlatOs() { embedded_add_builtin_assets(); }
};

// One wrapper call with its expected text. The answer is a value, so the call has already happened
// by the time the row exists.
struct Fixed {
    const char* name;
    Value answer;
    const char* shown;  // display text, which tells false, 0, "" and [] apart
};

TEST_F(PlatOs, FixedAnswers) {
    // Recorded on the way, so each wrapper is seen to name its own operation.
    RecordingPlatform rec;
    UsePlatform use(rec);
    // A braced list is evaluated from left to right, so the wrappers run in row order and call i
    // in the recorder belongs to row i. A new row must therefore make exactly one platform call; a
    // second call inside a row would shift the names of the rows after it.
    const Fixed cases[] = {
        {"plat_name", rt::plat_name(), "veskos"},
        {"plat_has_audio", rt::plat_has_audio(), "false"},
        {"plat_has_models", rt::plat_has_models(), "false"},
        {"plat_can_write", rt::plat_can_write(), "false"},
        {"plat_has_dialogs", rt::plat_has_dialogs(), "false"},
        {"plat_has_midi", rt::plat_has_midi(), "false"},
        {"plat_dlg_open", rt::plat_dlg_open("Open", "", "home"), ""},
        {"plat_dlg_save", rt::plat_dlg_save("Save", "", "", "home"), ""},
        {"plat_dlg_folder", rt::plat_dlg_folder("Folder that will hold the project folder", "home"), ""},
        {"plat_reveal", rt::plat_reveal("home"), "0"},
        {"plat_write", rt::plat_write("a.txt", "x"), "false"},
        {"plat_mkdir", rt::plat_mkdir("d"), "false"},
        {"plat_copy", rt::plat_copy("a", "b"), "false"},
        {"plat_delete", rt::plat_delete("a"), "false"},
        {"plat_read", rt::plat_read("no/such/file.txt"), ""},
        {"plat_3d_begin", rt::plat_3d_begin(0.25), "0"},
        {"plat_depth", rt::plat_depth(1), "0"},
        {"plat_color", rt::plat_color(255), "()"},
        {"plat_shape", rt::plat_shape({"box", 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}), "0"},
        {"plat_light", rt::plat_light(4, -8, -4, 255, 245, 230, 2.5, 30), "0"},
        {"plat_model_draw", rt::plat_model_draw(0, 1, 2, 3, 1, 0), "0"},
        {"plat_model_anim_count", rt::plat_model_anim_count(0), "0"},
        {"plat_model_tris", rt::plat_model_tris(0), "0"},
        {"plat_mesh_hue", rt::plat_mesh_hue(0, 1), "0"},
        {"plat_sphere_lod", rt::plat_sphere_lod(0, 0, 0, 1, 1, 1, 16, 10), "0"},
        {"plat_text3d", rt::plat_text3d({"hi", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), "0"},
        {"plat_font_load", rt::plat_font_load("assets/font.ttf"), "-1"},
        {"plat_tex_load", rt::plat_tex_load("assets/font.ttf", 64), "-1"},
        {"plat_3d_flush", rt::plat_3d_flush(), "0"},
        {"plat_fog", rt::plat_fog(0, 0, 0, 0, 0), "0"},
        {"plat_shade", rt::plat_shade(1, 0.5, 0), "0"},
        {"plat_blend", rt::plat_blend(0), "0"},
        {"plat_post", rt::plat_post(1, 1, 1.3, 0xFF0000, 0.45), "0"},
        {"plat_post_now", rt::plat_post_now(), "0"},
        {"plat_frame_blur", rt::plat_frame_blur(0.55), "0"},
        {"plat_outline_threshold", rt::plat_outline_threshold(0.6), "0"},
        {"plat_sample_load", rt::plat_sample_load("a.wav"), "-1"},
        {"plat_sample_play", rt::plat_sample_play(0, 0, 0, 0, 1, 1, 0), "-1"},
        {"plat_sample_play_flat", rt::plat_sample_play_flat(0, 1, 0), "-1"},
        {"plat_sample_play_pitch", rt::plat_sample_play_pitch(0, 1, 1.2), "0"},
        {"plat_sample_stop", rt::plat_sample_stop(0), "0"},
        {"plat_voice", rt::plat_voice(0, 1, 1), "0"},
        {"plat_sample_duration", rt::plat_sample_duration(-1), "0"},
        {"plat_listener", rt::plat_listener(1, 0, 1, 0), "0"},
        {"plat_volume", rt::plat_volume(1), "0"},
        {"plat_sfx", rt::plat_sfx(0, 0, 0, 10, 440, 0.2, 0.3, "sine"), "0"},
        {"plat_music_load", rt::plat_music_load("a.ogg"), "-1"},
        {"plat_music_play", rt::plat_music_play(0), "0"},
        {"plat_music_stop", rt::plat_music_stop(), "0"},
        {"plat_music_pos", rt::plat_music_pos(), "0"},
        {"plat_music_volume", rt::plat_music_volume(0.8), "0"},
        {"plat_midi_load", rt::plat_midi_load("a.mid"), "-1"},
        {"plat_midi_bars", rt::plat_midi_bars(0), "[]"},
        {"plat_gamepad_connected", rt::plat_gamepad_connected(), "false"},
        {"plat_gamepad_lx", rt::plat_gamepad_lx(), "0"},
        {"plat_gamepad_ly", rt::plat_gamepad_ly(), "0"},
        {"plat_gamepad_rx", rt::plat_gamepad_rx(), "0"},
        {"plat_gamepad_ry", rt::plat_gamepad_ry(), "0"},
        {"plat_gamepad_button", rt::plat_gamepad_button(7), "false"},
        {"plat_capture_mouse", rt::plat_capture_mouse(), "0"},
        {"plat_release_mouse", rt::plat_release_mouse(), "0"},
        {"plat_tm_load", rt::plat_tm_load("level.tm"), "-1"},
        {"plat_tm_group", rt::plat_tm_group(0, "floor"), "-1"},
        {"plat_tm_bounds", rt::plat_tm_bounds(0, 0), "[0, 0, 0, 0, 0, 0]"},
        {"plat_tm_edges", rt::plat_tm_edges(0, 0, 3000), "[]"},
        {"plat_tm_wall_spots", rt::plat_tm_wall_spots(0, 0, 34, 7), "[]"},
        {"plat_tm_draw", rt::plat_tm_draw({0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), "0"},
        {"plat_tm_draw_lit", rt::plat_tm_draw_lit({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), "0"},
        {"plat_tm_hole", rt::plat_tm_hole(0, 0, 0, 7), "0"},
        {"plat_tm_fov", rt::plat_tm_fov(40, 0), "0"},
        {"plat_tm_sprite", rt::plat_tm_sprite({0, 1, 2, 3, 4, 5, 6, 7, 8}), "0"},
        {"plat_tm_billboard", rt::plat_tm_billboard({-1, 0, 0, 0, 1, 0, 0xFFFFFF, 1, 1}), "0"},
        {"plat_coll_build", rt::plat_coll_build({0, -1, 0, 0, 0, 1, 0, 24}), "-1"},
        {"plat_coll_sphere", rt::plat_coll_sphere(0, 1, 2, 3, 1.5), "[1, 2, 3, 0, 0, 0, 0, 0]"},
        {"plat_coll_ray", rt::plat_coll_ray({0, 1, 2, 3, 0, 0, 1, 40}), "[-1, 0, 0, 0]"},
        {"plat_pfx_emit", rt::plat_pfx_emit({0, 0, 0, 1, 2, 3, 4, 5, 0xFF, 0xFF00, 1, 2, 3, 4, 5}), "0"},
        {"plat_pfx_burst", rt::plat_pfx_burst({0, 0, 0, 20, 2, 3, 4, 5, 0xFF, 0xFF00, 1, 2, 3, 4, 5}), "0"},
        {"plat_pfx_rain", rt::plat_pfx_rain({0, 0, 10, 10, 5, 3, 4, 5, 0xFF, 0xFF00, 1, 2, 3, 4, 5}), "0"},
        {"plat_pfx_step", rt::plat_pfx_step(0.016, 9.8, 0.9, -0.02, 0.35), "0"},
        {"plat_pfx_draw", rt::plat_pfx_draw(), "0"},
        {"plat_pfx_clear", rt::plat_pfx_clear(), "0"},
        {"plat_pfx_max", rt::plat_pfx_max(4000), "0"},
        {"plat_net_send", rt::plat_net_send("P|1|2|3|0"), "0"},
        {"plat_net_recv", rt::plat_net_recv(), ""},
        {"plat_screenshot", rt::plat_screenshot("shot.png"), "()"},
        {"plat_close_window", rt::plat_close_window(), "()"},
        {"plat_args", rt::plat_args(), "[veskstation]"},
    };
    // Has to stop the test on a mismatch, because the next loop indexes rec.calls by the row
    // number.
    ASSERT_EQ(rec.calls.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(rec.calls[i].name, cases[i].name);
    for (const Fixed& c : cases) {
        // Compares the text form, where false and 0 differ, as do an empty text, which shows
        // nothing, and an empty list, which shows [].
        EXPECT_EQ(rt::display(c.answer), c.shown) << c.name;
        // The type tests must exclude each other: no answer may pass as both a text and a list.
        EXPECT_FALSE(c.answer.is_string() && c.answer.is_list()) << c.name;
    }
    // The display text alone would not tell the boolean false from a text that reads "false", so
    // the type is checked as well.
    EXPECT_TRUE(rt::plat_has_audio().is_false());
    EXPECT_TRUE(rt::plat_dlg_open("", "", "").is_string());
    // every call builds a new list the caller may change
    EXPECT_NE(rt::plat_tm_bounds(0, 0).bits(), rt::plat_tm_bounds(0, 0).bits());
    // None of the operations above may draw anything through the raster.
    EXPECT_TRUE(raster.drawing().empty());
}

TEST_F(PlatOs, EveryOperationHasOneName) {
    // Holds views and not copies, so it relies on the names outliving the loop.
    std::set<std::string_view> names;
    // Casts each number below kPlatOpCount to an operation, which needs the enumerators to run
    // from 0 without gaps.
    for (size_t i = 0; i < rt::kPlatOpCount; i++) {
        std::string_view name = rt::plat_op_name(rt::PlatOp(i));
        EXPECT_TRUE(name.starts_with("plat_")) << name;
        // insert reports false in second when the name is already there, which is how two
        // operations sharing a name are caught.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
    // the enumerators whose names are not identifiers
    EXPECT_EQ(rt::plat_op_name(rt::PlatOp::begin_3d), "plat_3d_begin");
    EXPECT_EQ(rt::plat_op_name(rt::PlatOp::flush_3d), "plat_3d_flush");
    EXPECT_EQ(rt::plat_op_name(rt::PlatOp::delete_file), "plat_delete");
    EXPECT_EQ(rt::plat_op_name(rt::PlatOp::text), "plat_text");
}

TEST_F(PlatOs, ImageRegistry) {
    // A failed load answers -1 and registers nothing, so the next good load still gets handle 0.
    EXPECT_EQ(rt::to_num(rt::plat_image_load("no/such.png")), -1);
    EXPECT_EQ(rt::list_len(k::os_img), 0);
    EXPECT_EQ(rt::to_num(rt::plat_image_load("assets/font.ttf")), 0);
    EXPECT_EQ(rt::to_num(rt::plat_image_load("assets/font.ttf")), 1);  // registered twice
    EXPECT_EQ(rt::list_len(k::os_img), 2);

    // With two images the valid handles are 0 and 1: -1 is what a failed load gave, 2 is the first
    // handle past the end. A bad handle answers 0, the same as a successful draw, so only the
    // raster shows the difference.
    for (double bad : {-1.0, 2.0, 7.0}) EXPECT_EQ(rt::display(rt::plat_image_draw(bad, 0, 0, 10, 10)), "0");
    EXPECT_TRUE(raster.drawing().empty());
    EXPECT_EQ(rt::display(rt::plat_image_draw(1, 5, 6, 7, 8)), "0");
    // The raster gets the rectangle and the path behind the handle, not the handle itself.
    EXPECT_EQ(raster.drawing(), (std::vector<RasterCall>{{"image", args({5, 6, 7, 8}), "assets/font.ttf"}}));
}

TEST_F(PlatOs, FileWrappersReadTheSystemFiles) {
    std::string note = "two lines\nof text\n";
    // The file is 18 bytes long, 9 + 1 for the first line and 7 + 1 for the second, which is the
    // size the listing below must report.
    embedded_add_owned("platdir/note.txt", std::vector<uint8_t>(note.begin(), note.end()));
    embedded_add_owned("platdir/other.txt", {'x'});
    EXPECT_EQ(rt::display(rt::plat_read("platdir/note.txt")), note);
    // A listing is one flat list with three entries per item: name, 1 for a folder or 0 for a
    // file, and size in bytes. A reader has to step through it by threes.
    EXPECT_EQ(rt::display(rt::plat_list("platdir")), "[note.txt, 0, 18, other.txt, 0, 1]");
    EXPECT_TRUE(rt::truth(rt::plat_is_dir("platdir")));
    // A file gives the number 0 here, not the boolean false that plat_can_write and its like
    // answer.
    EXPECT_EQ(rt::display(rt::plat_is_dir("platdir/note.txt")), "0");
    // The working folder and the home folder are the same place on this system.
    EXPECT_EQ(rt::display(rt::plat_cwd()), rt::display(rt::plat_home()));
}

TEST_F(PlatOs, TextUsesThePenColour) {
    // Drawn before any pen is set, so the colour falls back to 16777215, which is 0xFFFFFF or
    // white.
    rt::plat_text(2, 10, 20, 14, "hi");
    rt::put(k::pen, 0x123456);
    // A number is accepted as the text and drawn in its display form, "5".
    rt::plat_text(2, 10, 20, 14, rt::num(5));
    EXPECT_EQ(raster.drawing(), (std::vector<RasterCall>{{"text", args({2, 10, 20, 14, 16777215}), "hi"},
                                                         {"text", args({2, 10, 20, 14, 0x123456}), "5"}}));
}

TEST_F(PlatOs, RecordingFakeLogsAndAnswers) {
    RecordingPlatform fake;
    UsePlatform use(fake);
    // Answers are looked up by operation; one without an entry falls through to the fixed answer,
    // as plat_sample_load shows below.
    fake.answers[rt::PlatOp::has_audio] = Value::boolean(true);
    EXPECT_TRUE(rt::plat_has_audio().is_true());
    EXPECT_EQ(rt::display(rt::plat_sample_load("boom.wav")), "-1");  // unset: the fixed answer
    rt::plat_sfx(1, 2, 3, 10, 440, 0.25, 0.5, "square");
    // Three wrappers ran and three calls are logged, so a call is recorded whether its answer was
    // preset or fixed. The assertion guards the indexing that follows.
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[1].name, "plat_sample_load");
    EXPECT_EQ(rt::display(fake.calls[1].args[0]), "boom.wav");
    std::string args_shown;
    // A space follows each argument, which is why the expected text ends in one. The arguments
    // arrive in the order of the wrapper's parameters.
    for (const Value& v : fake.calls[2].args) args_shown += rt::display(v) + " ";
    EXPECT_EQ(args_shown, "1 2 3 10 440 0.25 0.5 square ");
}

TEST_F(PlatOs, FolderFakeWritesInsideItsRootOnly) {
    // Declared outside the block so that the path is still known after the fake is destroyed.
    std::string root;
    {
        FolderPlatform folder;
        UsePlatform use(folder);
        root = folder.root();
        // With an empty root the host paths built below, such as root + "/x", would start at the
        // top of the real file system, so the test stops here.
        ASSERT_FALSE(root.empty());
        EXPECT_TRUE(rt::plat_can_write().is_true());
        EXPECT_TRUE(rt::plat_mkdir("proj/scenes").is_true());
        EXPECT_TRUE(rt::plat_write("proj/scenes/a.vscene", "scene 1\n").is_true());
        EXPECT_EQ(rt::display(rt::plat_read("proj/scenes/a.vscene")), "scene 1\n");
        // A leading slash means the fake's root and not the host's: the copy is found again as
        // proj/b.txt.
        EXPECT_TRUE(rt::plat_copy("proj/scenes/a.vscene", "/proj/b.txt").is_true());
        EXPECT_TRUE(rt::plat_copy("assets/fonts/Daemon.otf", "proj/Daemon.otf").is_true());  // a system file
        // Sorted by byte value, so the capital D comes before b. The copy b.txt has the 8 bytes of
        // "scene 1\n", and a folder is listed with flag 1 and size 0.
        EXPECT_EQ(rt::display(rt::plat_list("proj")), "[Daemon.otf, 0, " +
                      std::to_string(std::filesystem::file_size(root + "/proj/Daemon.otf")) + ", b.txt, 0, 8, scenes, 1, 0]");
        EXPECT_EQ(rt::display(rt::plat_is_dir("proj/scenes")), "1");
        EXPECT_TRUE(rt::plat_delete("proj/b.txt").is_true());
        // Deleting a file that is already gone reports false.
        EXPECT_TRUE(rt::plat_delete("proj/b.txt").is_false());
        EXPECT_EQ(rt::display(rt::plat_read("proj/b.txt")), "");

        // paths that climb out of the root are refused
        for (const char* out : {"../escape.txt", "proj/../../escape.txt", "a/../../b"}) {
            // What counts is how deep the path is after each step, not whether it contains "..":
            // proj/../../escape.txt goes to depth 1, back to 0 and then above the root, so it is
            // refused.
            EXPECT_TRUE(rt::plat_write(out, "x").is_false()) << out;
            // An empty host path is the sign of a refusal; callers must test for it before using
            // the result.
            EXPECT_EQ(folder.host_path(out), "") << out;
        }
        // The first two paths would have landed right beside the root, so that is where a leak
        // would show.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root).parent_path() / "escape.txt"));
        // Steps up that stay inside are resolved and allowed: proj/.. is the root itself, which
        // leaves x.
        EXPECT_EQ(folder.host_path("proj/../x"), root + "/x");
        EXPECT_TRUE(rt::plat_write("proj/../inside.txt", "y").is_true());
        // everything else keeps the fixed answers
        EXPECT_EQ(rt::display(rt::plat_sample_load("a.wav")), "-1");
    }
    // Must run after the block, since the folder is deleted by the destructor of the fake.
    EXPECT_FALSE(std::filesystem::exists(root));  // removed with the fake
}

// Links left in the root that lead out of it: a write replaces the link (or a second
// name of a file), making a folder replaces a link by the folder, and nothing is written
// or deleted under a link; what they lead to is never touched.
TEST_F(PlatOs, FolderFakeWritesThroughNoLink) {
    namespace fs = std::filesystem;
    // Serves only as a second temporary folder and is not installed as the platform. Being
    // declared first it is destroyed last, so the links in the other root keep their targets until
    // that root is gone.
    FolderPlatform outside;
    const fs::path out = outside.root();
    auto put = [](const fs::path& p, const char* text) { std::ofstream(p, std::ios::binary) << text; };
    // A file that cannot be opened reads as an empty text, so a missing file fails the comparisons
    // with "outside" and "new".
    auto text_of = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    put(out / "file.txt", "outside");
    put(out / "hard.txt", "outside");
    fs::create_directories(out / "dir");
    put(out / "dir" / "kept.txt", "outside");

    FolderPlatform folder;
    UsePlatform use(folder);
    const fs::path root = folder.root();
    fs::create_directories(root / "proj");
    fs::create_symlink(out / "file.txt", root / "proj" / "file.txt");
    // A hard link needs both names on one file system; otherwise this call throws and the test
    // fails before any case runs.
    fs::create_hard_link(out / "hard.txt", root / "proj" / "hard.txt");
    fs::create_symlink(out / "file.txt", root / "proj" / "copied.txt");
    // The target does not exist: a write that followed the link would create missing.txt outside,
    // which is checked further down.
    fs::create_symlink(out / "missing.txt", root / "proj" / "dangling.txt");
    fs::create_symlink(out / "dir", root / "proj" / "dir");
    fs::create_symlink(out / "dir", root / "proj" / "linked");
    fs::create_symlink(out / "dir", root / "made");

    // The operation is a function pointer to a lambda without captures, so unlike the rows of
    // FixedAnswers it runs when the loop calls it and not while the table is built.
    struct Case {
        const char* what;
        bool (*op)();
        bool done;
    };
    // The order of the rows matters. The copy reads proj/hard.txt after the second row has written
    // "new" there, and the check on proj/copied.txt expects that text. Moved ahead of that row, it
    // would copy "outside".
    const Case cases[] = {
        {"write over a link to a file", [] { return rt::plat_write("proj/file.txt", "new").is_true(); }, true},
        {"write over a second name", [] { return rt::plat_write("proj/hard.txt", "new").is_true(); }, true},
        {"write over a dangling link", [] { return rt::plat_write("proj/dangling.txt", "new").is_true(); }, true},
        {"copy over a link to a file", [] { return rt::plat_copy("proj/hard.txt", "proj/copied.txt").is_true(); }, true},
        {"mkdir over a link to a folder", [] { return rt::plat_mkdir("proj/dir/sub").is_true(); }, true},
        {"mkdir under a link at the top", [] { return rt::plat_mkdir("made/sub").is_true(); }, true},
        {"write under a link to a folder", [] { return rt::plat_write("proj/linked/kept.txt", "new").is_true(); }, false},
        {"write a new file under it", [] { return rt::plat_write("proj/linked/new.txt", "new").is_true(); }, false},
        {"delete under a link to a folder", [] { return rt::plat_delete("proj/linked/kept.txt").is_true(); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(), c.done) << c.what;

    EXPECT_EQ(text_of(out / "file.txt"), "outside");
    // Both names shared one file before the write, so this text survives only if the write made a
    // new file instead of filling the shared one.
    EXPECT_EQ(text_of(out / "hard.txt"), "outside");
    EXPECT_FALSE(fs::exists(out / "missing.txt"));
    EXPECT_EQ(text_of(out / "dir" / "kept.txt"), "outside");
    EXPECT_FALSE(fs::exists(out / "dir" / "sub"));
    EXPECT_FALSE(fs::exists(out / "dir" / "new.txt"));
    for (const char* made : {"proj/file.txt", "proj/hard.txt", "proj/dangling.txt", "proj/copied.txt"}) {
        // symlink_status looks at the entry itself; a plain status would follow a link that was
        // still there and report its target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / made))) << made;
        EXPECT_EQ(text_of(root / made), "new") << made;
    }
    // Only the last part of a path is protected from being followed, so this would also succeed
    // through a link left at proj/dir. The check above that the outer folder has no sub rules that
    // out.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "proj" / "dir" / "sub")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "made" / "sub")));
    EXPECT_TRUE(fs::is_symlink(root / "proj" / "linked"));  // a failed write changes nothing
}

}  // namespace
