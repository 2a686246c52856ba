#include <vector>
#include <string>

#include "rt/rt_data.h"
#include "runtime/embedded_files.h"
#include "rt/store.h"
#include "scene_fixture.h"

using namespace runtime;

namespace {

using namespace rt;

const std::string kExample =
    "veskdev-scene|v=1\n"
    "scene|name=Demo|kind=3d|bg=526603|fps=30|len=10|cw=1280|ch=720|amb=0.25|camx=0|camy=-1|camz=0|camyaw=0.6|"
    "campitch=0.42|camzd=16|hud=|next=|music=|grav=9|floor=0|ex=mode%3Dfps|nextid=2\n"
    "node|id=1|kind=box|name=Crate%7CA|par=0|px=1.5|py=0|pz=-2.25|rx=0|ry=0.7854|rz=0|sx=1|sy=1|sz=1|col=3910379|"
    "src=|vis=1|lock=0|tag=|scr=|a=0|b=0|c=0|d=0|txt=|ex=|w=160|h=40|anc=tl\n"
    "key|n=1|p=py|t=0.5|v=2.25|e=quad_out\n"
    "clip|tr=camera|t=0|d=1.5|k=cut|a=0,2,8,0,0.3,10|b=|c=|n=0|e=linear\n";

using SceneText = SceneTest;

TEST_F(SceneText, ExampleBuiltThroughTheApiWritesReadsAndWritesAgain) {
    sc_new(text("Demo"), text("3d"));
    sc_ex_set("mode", text("fps"));
    double row = nd_add(text("box"), text("Crate|A"), 0);
    nd_set(row, "px", num(1.5));
    nd_set(row, "pz", num(-2.25));
    nd_set(row, "ry", num(0.785398));
    key_add(1, "py", 0.5, 2.25, text("quad_out"));
    clip_add(text("camera"), 0, 1.5, text("cut"), text("0,2,8,0,0.3,10"), text(""), text(""), 0, text("linear"));
    EXPECT_EQ(sc_serialize(), kExample);

    EXPECT_EQ(sc_parse(kExample), 1);
    EXPECT_EQ(n_of(nd_get(0, "ry")), 0.7854);
    EXPECT_EQ(shown(sc_get("path", num(9))), "");
    EXPECT_EQ(n_of(sc_get("nextid", num(0))), 2);
    EXPECT_EQ(sc_serialize(), kExample);
}

TEST_F(SceneText, ReaderToleratesWhatFilesHold) {
    struct Case {
        const char* name;
        std::string text;
        std::string check;  // field=value checks on the result, see below
    };
    // CRLF and blank lines read as plain lines.
    std::string crlf = kExample;
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 4) crlf.replace(at, 1, "\r\n\r\n");
    EXPECT_EQ(sc_parse(crlf), 1);
    EXPECT_EQ(sc_serialize(), kExample);
    // No header, reordered and spaced fields, unknown and repeated fields.
    EXPECT_EQ(sc_parse("node| id =3|kind=box|zz=1|id=4|name=A\n"), 1);
    EXPECT_EQ(n_of(nd_get(0, "id")), 3);
    EXPECT_EQ(shown(nd_get(0, "name")), "A");
    EXPECT_EQ(n_of(sc_get("nextid", num(0))), 4);
    // "node" alone: text columns "", vis and scales 1, other numbers 0.
    EXPECT_EQ(sc_parse("node"), 1);
    EXPECT_EQ(sc_serialize(),
              "veskdev-scene|v=1\n"
              "scene|name=Untitled|kind=3d|bg=526603|fps=30|len=10|cw=1280|ch=720|amb=0.25|camx=0|camy=-1|camz=0|"
              "camyaw=0.6|campitch=0.42|camzd=16|hud=|next=|music=|grav=9|floor=0|ex=|nextid=1\n"
              "node|id=0|kind=|name=|par=0|px=0|py=0|pz=0|rx=0|ry=0|rz=0|sx=1|sy=1|sz=1|col=0|src=|vis=1|lock=0|"
              "tag=|scr=|a=0|b=0|c=0|d=0|txt=|ex=|w=0|h=0|anc=\n");
    // Two scene lines: the second sets every field again.
    sc_parse("scene|name=A|fps=60\nscene|kind=2d\n");
    EXPECT_EQ(shown(sc_get("name", num(0))), "Untitled");
    EXPECT_EQ(n_of(sc_get("fps", num(0))), 30);
    EXPECT_EQ(n_of(sc_get("bg", num(0))), 526603);  // "2d" without bg
    // A space after the type word skips the line; digits in a text column stay text.
    EXPECT_EQ(sc_parse("node |id=1\nnode|tag=5|px=abc|py=\n"), 1);
    EXPECT_TRUE(nd_get(0, "tag").is_string());
    EXPECT_EQ(n_of(nd_get(0, "px")), 0);
    EXPECT_EQ(n_of(nd_get(0, "py")), 0);
    EXPECT_EQ(sc_parse(""), 0);
    EXPECT_EQ(sc_parse("\n  \n\t\n"), 0);
    EXPECT_EQ(n_of(sc_get("camzd", num(0))), 16);
}

TEST_F(SceneText, NextIdIsRaisedAboveTheIdsRead) {
    struct Case {
        const char* text;
        double nextid;
    };
    const Case cases[] = {
        {"scene|nextid=1\nnode|id=3\nnode|id=7\n", 8},
        {"scene|nextid=20\nnode|id=3\nnode|id=7\n", 20},
        {"scene|nextid=0\n", 1},
        // A non-finite nextid counts as 1: NaN is never raised, infinity would be one id for all.
        {"scene|nextid=nan\nnode|id=3\n", 4},
        {"scene|nextid=inf\nnode|id=3\n", 4},
        {"scene|nextid=nan\n", 1},
    };
    for (const Case& c : cases) {
        sc_parse(c.text);
        EXPECT_EQ(n_of(sc_get("nextid", num(-5))), c.nextid) << c.text;
    }
    sc_parse("scene|nextid=nan\nnode|id=3\n");
    double row = nd_add(text("box"), text("B"), 0);
    EXPECT_EQ(n_of(nd_id(row)), 4);
}

// An id that is no finite number equals no id, itself included, and would be written
// as 0: its node takes the next id, in row order, and the scene then reads back as written.
TEST_F(SceneText, IdsThatAreNoFiniteNumberTakeTheNextId) {
    struct Case {
        const char* text;
        std::vector<double> ids;
        double nextid;
    };
    const Case cases[] = {
        {"scene|nextid=5\nnode|id=nan\nnode|id=inf\nnode|id=1e308\nnode|id=2\n", {5, 6, 7, 2}, 8},
        {"node|id=-inf\nnode|id=3\nnode|id=-nan\n", {4, 3, 5}, 6},
        {"scene|nextid=inf\nnode|id=1e999\nnode|id=-1e308\nnode|id=-7\n", {1, -1e308, -7}, 2},
        {"node|id=9|par=inf\n", {9}, 10},  // only ids are renumbered
    };
    for (const Case& c : cases) {
        sc_parse(c.text);
        std::vector<double> ids;
        for (double r = 0; r < nd_count(); r++) ids.push_back(n_of(nd_get(r, "id")));
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(n_of(sc_get("nextid", num(-5))), c.nextid) << c.text;
        for (double r = 0; r < nd_count(); r++) EXPECT_EQ(nd_find(nd_get(r, "id")), r) << c.text;
        std::string written = sc_serialize();
        sc_parse(written);
        EXPECT_EQ(sc_serialize(), written) << c.text;
        EXPECT_EQ(n_of(nd_id(nd_add(text("box"), text("New"), 0))), c.nextid) << c.text;
    }
}

// A NaN of either sign, in any number field, reads as "NaN" does, so the text a scene
// writes reads back to that same text.
TEST_F(SceneText, NaNOfEitherSignReadsBackAsWritten) {
    const char* cases[] = {
        "node|id=1|pz=-NaN\n",
        "node|id=1|px=-nan|w=NaN\n",
        "scene|amb=-NaN|grav=-nan\n",
        "node|id=1\nkey|n=1|p=px|t=-NaN|v=-nan\n",
        "clip|tr=event|t=-NaN|d=-nan|n=-NaN\n",
    };
    for (const char* c : cases) {
        sc_parse(c);
        std::string written = sc_serialize();
        sc_parse(written);
        EXPECT_EQ(sc_serialize(), written) << c;
    }
}

TEST_F(SceneText, WriterFallbacksShortColumnsAndRoundTripOfAwkwardTexts) {
    // No scene fields in the store: the writer's fallbacks.
    EXPECT_EQ(sc_serialize(),
              "veskdev-scene|v=1\n"
              "scene|name=|kind=3d|bg=0|fps=30|len=10|cw=1280|ch=720|amb=0.25|camx=0|camy=0|camz=0|camyaw=0|"
              "campitch=0|camzd=2|hud=|next=|music=|grav=9|floor=0|ex=|nextid=1\n");
    // A column shorter than the id column writes 0, in text columns as the text 0.
    sc_new(text("S"), text("3d"));
    nd_add(text("box"), text("A"), 0);
    nd_add(text("box"), text("B"), 0);
    Value names = get_value(nk("name"), Value());
    put(nk("name"), list_value_new(list_items(names).data(), 1));
    EXPECT_EQ(sc_serialize().substr(sc_serialize().find("node|id=2|kind=box|name=0|"), 26), "node|id=2|kind=box|name=0|");
    sc_parse(sc_serialize());
    EXPECT_EQ(nd_count(), 2);

    // Texts with the escape characters, CR and surrounding spaces come back, but for
    // the carriage returns; white space at the end of the last field is kept.
    const char* texts[] = {"50%", "a|b", "k=v", "two\nlines", "cr\rhere", "  padded  ", "%7C", "%257C", ";,"};
    for (const char* t : texts) {
        sc_new(text(t), text("3d"));
        double row = nd_add(text("label"), text(t), 0);
        nd_set(row, "txt", text(t));
        nd_set(row, "anc", text(std::string(t) + " "));
        std::string first = sc_serialize();
        sc_parse(first);
        EXPECT_EQ(sc_serialize(), first) << t;
        // A CRLF copy reads the same.
        std::string crlf = first;
        for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.replace(at, 1, "\r\n");
        sc_parse(crlf);
        EXPECT_EQ(sc_serialize(), first) << t;
        std::string expect = t;
        if (expect == "cr\rhere") expect = "crhere";
        EXPECT_EQ(shown(nd_get(0, "name")), expect);
        EXPECT_EQ(shown(nd_get(0, "anc")), expect + " ");
        EXPECT_EQ(shown(sc_get("name", num(0))), expect);
    }
}

TEST_F(SceneText, LoadReadsAFileAndSetsThePath) {
    auto add = [](std::string_view path, std::string_view content) {
        embedded_add_owned(path, std::vector<uint8_t>(content.begin(), content.end()));
    };
    add("scenes/load_test.vscene", kExample);
    add("scenes/load_empty.vscene", "");
    add("scenes/load_blank.vscene", "\n\n");

    sc_new(text("Kept"), text("3d"));
    sc_set("path", text("kept.vscene"));
    EXPECT_FALSE(sc_load("scenes/missing.vscene"));
    EXPECT_FALSE(sc_load("scenes/load_empty.vscene"));
    EXPECT_EQ(shown(sc_get("name", num(0))), "Kept");
    EXPECT_EQ(shown(sc_get("path", num(0))), "kept.vscene");

    ASSERT_TRUE(sc_load("scenes/load_test.vscene"));
    EXPECT_EQ(nd_count(), 1);
    EXPECT_EQ(shown(sc_get("path", num(0))), "scenes/load_test.vscene");
    EXPECT_TRUE(sc_load("scenes/load_blank.vscene"));
    EXPECT_EQ(nd_count(), 0);
    EXPECT_EQ(shown(sc_get("path", num(0))), "scenes/load_blank.vscene");
}

}  // namespace
