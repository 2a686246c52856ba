// The asset manifest and its access routines over small fixture projects.
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// "ovfix/assets": listings with folders and odd names, text files, music.
void add_assets_project() {
    // The project root is "ovfix/assets" and its files live in an "assets" folder below that,
    // which is why full paths read "ovfix/assets/assets/...". Most files are empty because only
    // their names matter.
    orvafix::add_project("assets", {
        {"assets/textures/stars/Star.SVGZ", ""},
        {"assets/textures/stars/star.svgz.bak", ""},
        {"assets/textures/stars/star", ""},
        {"assets/textures/stars/b.svgz", ""},
        {"assets/textures/stars/inner.svgz/x.svgz", ""},  // a folder named like a file
        {"assets/text/dialog.txt", "  a  \r\n\r\nb\r\n"},
        {"assets/text/names.txt", ""},
        {"assets/music/x.ogg", ""},
        {"assets/music/y.ogg", ""},
        {"assets/music/标题 theme.ogg", ""},
        {"assets/fonts/text/one.ttf", ""},
    });
}

// Each test starts with the project selected, but the manifest is read only where a test calls
// ov_load_assets itself.
class OrvaAssets : public OrvaTest {
protected:
    OrvaAssets() {
        add_assets_project();
        project("assets");
    }
    // Items are compared as displayed text, so a number and a text that look alike are equal here;
    // a test that cares about the type must check the value itself.
    static std::vector<std::string> items(const rt::Value& list) {
        std::vector<std::string> out;
        for (const rt::Value& v : rt::list_items(list)) out.push_back(rt::display(v));
        return out;
    }
};

TEST_F(OrvaAssets, PathsJoinTheProjectRootAndAssets) {
    EXPECT_EQ(ov_p("levels/a.marks"), "ovfix/assets/assets/levels/a.marks");
    // An empty root must not leave a leading slash, which would turn the path into an absolute
    // one.
    rt::put(rt::keys::proj_root.name, rt::text(""));
    EXPECT_EQ(ov_p("levels/a.marks"), "assets/levels/a.marks");
}

TEST_F(OrvaAssets, FilesByExtensionSkipFoldersAndOtherEndings) {
    using V = std::vector<std::string>;
    // The ending matches in any case, and "b" comes before "Star" because the order ignores case
    // too; plain byte order would put the capital first. The folder inner.svgz is neither listed
    // nor searched.
    EXPECT_EQ(items(ov_files("textures/stars", "svgz")), (V{"b.svgz", "Star.SVGZ"}));
    // The title track is listed here like the others; only ov_next_track leaves it out.
    EXPECT_EQ(items(ov_files("music", "ogg")).size(), 3u);
    EXPECT_TRUE(items(ov_files("no/such/folder", "svgz")).empty());
}

TEST_F(OrvaAssets, LinesAreTrimmedAndEmptyOnesDropped) {
    using V = std::vector<std::string>;
    EXPECT_EQ(items(ov_lines("text/dialog.txt")), (V{"a", "b"}));
    // A missing file gives the same empty list as an empty one, so callers need no separate check.
    EXPECT_TRUE(items(ov_lines("text/missing.txt")).empty());
    EXPECT_TRUE(items(ov_lines("text/names.txt")).empty());
}

TEST_F(OrvaAssets, TexturesLoadOncePerPath) {
    plat.answers[rt::PlatOp::tex_load] = rt::num(5);
    EXPECT_EQ(rt::to_num(ov_tex("textures/a.svgz", 256)), 5);
    // The platform would now hand out 6, so getting 5 again proves that the handle came from the
    // cache, which is keyed by path alone.
    plat.answers[rt::PlatOp::tex_load] = rt::num(6);
    EXPECT_EQ(rt::to_num(ov_tex("textures/a.svgz", 64)), 5);  // another size: the first handle
    EXPECT_EQ(plat.of("plat_tex_load"), (std::vector<std::string>{"ovfix/assets/assets/textures/a.svgz 256"}));
    // Without a prepared answer the load fails, and the -1 is remembered like a real handle.
    plat.answers.erase(rt::PlatOp::tex_load);
    EXPECT_EQ(rt::to_num(ov_tex("textures/missing.svgz", 256)), -1);
    EXPECT_EQ(rt::to_num(ov_tex("textures/missing.svgz", 256)), -1);
    EXPECT_EQ(plat.count("plat_tex_load"), 2u);  // a failed load is not tried again
}

TEST_F(OrvaAssets, PickGivesNoneForEmptyAndTheOnlyItemOfOne) {
    EXPECT_TRUE(ov_pick(rt::list_new()).is_none());
    rt::Value one = rt::list_append(rt::list_new(), rt::text("only"));
    // The pick is random, so it is repeated to catch an index that sometimes runs past the only
    // item.
    for (int i = 0; i < 20; i++) EXPECT_EQ(rt::display(ov_pick(one)), "only");
}

TEST_F(OrvaAssets, MusicIsAShuffleBagWithoutTheTitleTrack) {
    ov_load_assets();
    std::vector<std::string> got;
    // Four calls empty a bag of two tracks twice. The order inside a bag is random, so each pair
    // is sorted before it is compared.
    for (int i = 0; i < 4; i++) got.push_back(rt::display(ov_next_track()));
    std::vector<std::string> first{got[0], got[1]};
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"x.ogg", "y.ogg"}));
    std::vector<std::string> second{got[2], got[3]};
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, first);  // refilled on the third call
}

TEST_F(OrvaAssets, MusicEdgeCases) {
    rt::put(k::ov_music, rt::list_new());
    EXPECT_EQ(rt::display(ov_next_track()), "");
    // With no music at all the call returns before it creates the queue.
    EXPECT_FALSE(rt::has(k::ov_mq));
    // The list is not empty here, but its only track is the title one, so the refilled bag holds
    // nothing. The result is then the number 0 and not an empty text, and the queue key exists
    // with no entries.
    rt::put(k::ov_music, rt::list_append(rt::list_new(), rt::text("标题.ogg")));
    rt::Value t = ov_next_track();
    EXPECT_TRUE(t.is_number());
    EXPECT_EQ(rt::to_num(t), 0);
    EXPECT_EQ(len(k::ov_mq), 0);
}

TEST_F(OrvaAssets, TextFontFallsBackToTheUiFont) {
    // With neither a text font nor a UI font set, the handle is 0.
    EXPECT_EQ(ov_text_font(), 0);
    rt::put(rt::keys::font.name, 4.0);
    EXPECT_EQ(ov_text_font(), 4);
    rt::put(k::ov_text_fonts, rt::list_append(rt::list_new(), rt::text("one.ttf")));
    EXPECT_EQ(ov_text_font(), 4);  // failed to load: -1 cached, the UI font given
    // Loading would succeed from here on, so a result that is still 4 shows that no second attempt
    // was made.
    plat.answers[rt::PlatOp::font_load] = rt::num(9);
    EXPECT_EQ(ov_text_font(), 4);  // the failure stays cached
    EXPECT_EQ(plat.count("plat_font_load"), 1u);
}

TEST_F(OrvaAssets, ManifestSetsEveryKeyOnceWithoutSound) {
    ov_load_assets();
    EXPECT_EQ(n(k::ov_assets), 1);
    // The platform has no answers prepared, so every texture and font load fails and leaves -1,
    // yet the keys are still set.
    EXPECT_EQ(n(k::ov_orb), -1);
    EXPECT_EQ(n(k::ov_logo), -1);
    // Only b.svgz and Star.SVGZ count as stars, by the same rules as ov_files.
    EXPECT_EQ(n(k::ov_nstars), 2);
    EXPECT_EQ(n(k::ov_star0), -1);
    EXPECT_EQ(s(k::ov_dialogs), "[a, b]");
    EXPECT_EQ(s(k::ov_names), "[]");
    EXPECT_EQ(s(k::ov_portal_lines), "[]");
    EXPECT_EQ(n("ov_gfont3"), -1);
    // Without sound output no effect key is created at all, unlike textures, which get -1.
    EXPECT_FALSE(rt::has("ov_sfx_warp"));
    EXPECT_EQ(plat.count("plat_sample_load"), 0u);
    EXPECT_EQ(plat.of("plat_font_load")[0], "ovfix/assets/assets/fonts/konnarian/Daemon.otf");
    // The position in the list pins the order of loading as well as the path and size.
    EXPECT_EQ(plat.of("plat_tex_load")[5], "ovfix/assets/assets/textures/monster/yinyang.svg 128");
}

TEST_F(OrvaAssets, SoundEffectsLoadAndPlayWithSound) {
    // Sound must be on before the manifest is read, because samples are loaded only at that point.
    plat.audio = true;
    ov_load_assets();
    EXPECT_EQ(plat.count("plat_sample_load"), 19u);
    EXPECT_EQ(plat.of("plat_sample_load")[0], "ovfix/assets/assets/audio/ball-jump.wav");
    EXPECT_EQ(ov_sfx("warp", 0.5, 2), 0);
    // The arguments are the handle, the volume and the pitch. ov_sfx returns 0 after playing and
    // -1 for a name without a sample.
    EXPECT_EQ(plat.of("plat_sample_play_pitch"), (std::vector<std::string>{"3 0.5 2"}));
    EXPECT_EQ(ov_sfx("nothing", 1, 1), -1);
    ov_play_music(rt::text("x.ogg"), 0.8);
    EXPECT_EQ(s(k::ov_track), "x.ogg");
    EXPECT_EQ(plat.of("plat_music_volume"), (std::vector<std::string>{"0.8"}));
}

}  // namespace
