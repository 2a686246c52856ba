/*
 * Checks the runtime's text and number helpers against fixed results: escaping and record fields,
 * number lists, paths, value lists, config text and easing curves. The larger sets are tables of
 * cases run through one loop, where a field of the case picks the function or curve; the other
 * checks call a helper directly and often compare its printed form. The sl_ calls and rt_selected
 * work on state kept under a key, so their results depend on the lines that ran before them.
 */
#include "rt/rt_data.h"

#include <cmath>
#include <string>
#include <vector>

#include "rt/rt_ease.h"
#include "rt/store.h"
#include "scene_fixture.h"

namespace {

using namespace rt;

using RtData = SceneTest;


TEST_F(RtData, EscapesAndFields) {
    // The carriage return is dropped while the line feed becomes %0A, so a value holding both
    // comes back from unesc with the line feed alone.
    EXPECT_EQ(esc(text("a|b=c%\r\nd")), "a%7Cb%3Dc%25%0Ad");
    EXPECT_EQ(esc(num(0.5)), "0.5");
    // Decoding makes one pass: %25 turns into a percent sign and the 7C after it stays plain text.
    // A second pass would turn an escaped percent into a bar.
    EXPECT_EQ(unesc("%257C"), "%7C");
    EXPECT_EQ(unesc("a%7Cb%3Dc%25%0Ad"), "a|b=c%\nd");
    EXPECT_EQ(unesc(esc("%7C|x\r")), "%7C|x");

    struct Field {
        bool number;
        Value v;
        std::string want;
    };
    // fld keeps 0.123456 whole, while fldn rounds to four decimals with halves going away from
    // zero. 0.00005 scales to 0.5 and rounds up to 0.0001, but 0.00015 lands just under 1.5 once
    // scaled and also gives 0.0001. -0.00004 gives 0 without a sign, and so does text that is no
    // number.
    const Field fields[] = {
        {false, text("Crate|A"), "|k=Crate%7CA"}, {false, text(""), "|k="},       {false, num(0.123456), "|k=0.123456"},
        {true, num(1.23456), "|k=1.2346"},        {true, num(2), "|k=2"},         {true, num(1e15), "|k=1000000000000000"},
        {true, num(-0.00004), "|k=0"},            {true, num(0.00005), "|k=0.0001"}, {true, num(-0.00005), "|k=-0.0001"},
        {true, num(0.00015), "|k=0.0001"},        {true, num(0.1 + 0.2), "|k=0.3"}, {true, text("abc"), "|k=0"},
        {true, Value::boolean(true), "|k=1"},
        // Too large to scale by 10000 without reaching infinity: written as it is.
        {true, num(-1e305), "|k=-1" + std::string(305, '0')},
    };
    for (const Field& f : fields) {
        std::string out;
        if (f.number) fldn(out, "k", f.v);
        else fld(out, "k", f.v);
        EXPECT_EQ(out, f.want);
    }
    // The key is trimmed but the value keeps its spaces. The first equals sign splits, so later
    // ones belong to the value, and a text without one is all key.
    EXPECT_EQ(kv_key(" k = v "), "k");
    EXPECT_EQ(kv_val(" k = v "), " v ");
    EXPECT_EQ(kv_val("a=b=c"), "b=c");
    EXPECT_EQ(kv_key("flag"), "flag");
    EXPECT_EQ(kv_val("flag"), "");
}

TEST_F(RtData, RecordReadersAndNumberLists) {
    std::vector<std::string_view> parts;
    // The parts are views, so the text they were split from must outlive them; a literal does.
    split_bytes("node|id=3|name=A%7CB|x=|y|bad=abc", '|', parts);
    EXPECT_EQ(shown(rec_get(parts, "name", num(0))), "A|B");
    EXPECT_EQ(shown(rec_get(parts, "x", num(0))), "");
    EXPECT_EQ(shown(rec_get(parts, "y", num(0))), "");
    EXPECT_TRUE(rec_get(parts, "node", num(0)).is_string());
    // An absent key returns the default with its type, whereas the bare y above counts as present
    // and reads as empty text.
    EXPECT_TRUE(rec_get(parts, "z", num(0)).is_number());
    EXPECT_EQ(rec_num(parts, "id", 7), 3);
    // An empty value falls back to the default like a missing key, but text that is no number, as
    // in bad=abc, reads as 0.
    EXPECT_EQ(rec_num(parts, "x", 7), 7);
    EXPECT_EQ(rec_num(parts, "z", 7), 7);
    EXPECT_EQ(rec_num(parts, "bad", 7), 0);
    EXPECT_TRUE(rec_has(parts, "y"));
    EXPECT_FALSE(rec_has(parts, "z"));
    // Splitting again replaces the old parts; were they kept, id would still read 3. With a key
    // given twice, the first one wins.
    split_bytes("id=1|id=2", '|', parts);
    EXPECT_EQ(shown(rec_get(parts, "id", num(0))), "1");

    // Empty and blank items are skipped, while abc keeps its place as 0, so five items give three
    // numbers.
    EXPECT_EQ(shown(nums_parse("1, 2.5,,abc, ")), "[1, 2.5, 0]");
    EXPECT_EQ(shown(nums_parse("")), "[]");
    Value third = list_value_new(nullptr, 0);
    third = list_append(list_append(list_append(third, num(1)), num(2.5)), num(1.0 / 3));
    EXPECT_EQ(nums_text(third), "1,2.5,0.3333");
    EXPECT_EQ(nums_text(list_new()), "");
    Value four_five = list_append(list_append(list_new(), num(4)), num(5));
    EXPECT_EQ(shown(nums_get(four_five, 1, num(9))), "5");
    EXPECT_EQ(shown(nums_get(four_five, 2, num(9))), "9");
    // A fractional index is cut, not rounded: 1.7 reads item 1, where rounding to 2 would give the
    // default 9.
    EXPECT_EQ(shown(nums_get(four_five, 1.7, num(9))), "5");
}

TEST_F(RtData, Paths) {
    // One path check: op names the function, and b matters to join and rel alone. The yes or no of
    // abs is written as 1 or 0 so that one text comparison serves them all.
    struct Case {
        const char* op;
        const char* a;
        const char* b;
        std::string want;
    };
    // A trailing slash is ignored by base and ext, but dir merely cuts there, so a/b/ gives a/b.
    // join leaves b's backslashes alone when a is empty or already ends in a separator. rel
    // ignores case and slash direction, and returns the path unchanged when it is the root itself
    // or lies outside it.
    const Case cases[] = {
        {"base", "a/b/c.txt", "", "c.txt"}, {"base", "a/b/", "", "b"},         {"base", "C:\\x\\y.TXT", "", "y.TXT"},
        {"base", "/", "", ""},              {"dir", "a/b/c", "", "a/b"},        {"dir", "a/b/", "", "a/b"},
        {"dir", "c", "", ""},               {"dir", "/c", "", ""},              {"dir", "C:\\x\\y", "", "C:/x"},
        {"ext", "a/b.TXT", "", "txt"},      {"ext", "x.tar.gz", "", "gz"},      {"ext", "noext", "", ""},
        {"ext", "name.", "", ""},           {"ext", ".hidden", "", "hidden"},   {"ext", "dir.d/file", "", ""},
        {"ext", "a/b.png/", "", "png"},     {"stem", "a/b.TXT", "", "b"},       {"stem", "x.tar.gz", "", "x.tar"},
        {"stem", "name.", "", "name."},     {"stem", ".hidden", "", ""},        {"join", "", "b\\c", "b\\c"},
        {"join", "a", "", "a"},             {"join", "a", "b", "a/b"},          {"join", "a/", "b", "a/b"},
        {"join", "a\\", "b\\c", "a/b\\c"},  {"join", "a", "b\\c", "a/b/c"},     {"join", "a", "/b", "a//b"},
        {"abs", "/x", "", "1"},             {"abs", "\\x", "", "1"},            {"abs", "C:\\x", "", "1"},
        {"abs", "C:", "", "1"},             {"abs", "ab:c", "", "0"},           {"abs", "x", "", "0"},
        {"abs", "", "", "0"},               {"rel", "proj", "PROJ/scenes/a.vscene", "scenes/a.vscene"},
        {"rel", "proj/", "proj/a", "a"},    {"rel", "proj", "proj\\a\\b", "a/b"}, {"rel", "proj", "proj", "proj"},
        {"rel", "proj", "other/a", "other/a"}, {"rel", "C:\\p", "c:/p/x", "x"}, {"rel", "", "/a/b", "a/b"},
    };
    for (const Case& c : cases) {
        std::string op = c.op, got;
        if (op == "base") got = p_base(c.a);
        else if (op == "dir") got = p_dir(c.a);
        else if (op == "ext") got = p_ext(c.a);
        else if (op == "stem") got = p_stem(c.a);
        else if (op == "join") got = p_join(c.a, c.b);
        else if (op == "abs") got = p_is_abs(c.a) ? "1" : "0";
        else got = p_rel(c.a, c.b);
        EXPECT_EQ(got, c.want) << c.op << " " << c.a << " " << c.b;
    }
}

TEST_F(RtData, ListsStateListsAndConfigText) {
    auto list = [](std::initializer_list<const char*> items) {
        Value l = list_new();
        for (const char* s : items) l = list_append(l, text(s));
        return l;
    };
    Value abc = list({"a", "b", "c"});
    Value fives = list_append(list_append(list_append(list_new(), num(5)), num(6)), num(5));
    EXPECT_EQ(l_index(fives, num(5)), 0);
    EXPECT_EQ(l_index(fives, num(7)), -1);
    EXPECT_FALSE(l_has(list_append(list_new(), num(3)), text("3")));
    EXPECT_EQ(shown(l_remove_at(abc, 1)), "[a, c]");
    EXPECT_EQ(shown(l_remove_at(abc, 5)), "[a, b, c]");
    EXPECT_EQ(shown(l_set_at(abc, 1, text("v"))), "[a, v, c]");
    EXPECT_EQ(shown(l_insert_at(abc, 1, text("v"))), "[a, v, b, c]");
    EXPECT_EQ(shown(l_insert_at(abc, 3, text("v"))), "[a, b, c, v]");
    EXPECT_EQ(shown(l_insert_at(abc, 9, text("v"))), "[a, b, c, v]");
    // An index past the end appends, but a negative one leaves the list as it was.
    EXPECT_EQ(shown(l_insert_at(abc, -1, text("v"))), "[a, b, c]");
    EXPECT_EQ(shown(l_insert_at(list_new(), 0, text("v"))), "[v]");
    // The edits above returned new lists; the source still has its three items.
    EXPECT_EQ(shown(abc), "[a, b, c]");

    // Unlike the l_ functions, these change the list stored under the key, so each expected text
    // builds on the previous call.
    sl_from_list("q", abc);
    sl_insert("q", 0, text("v"));
    EXPECT_EQ(shown(sl_to_list("q")), "[v, a, b, c]");
    sl_insert("q", 4, text("w"));
    EXPECT_EQ(shown(sl_to_list("q")), "[v, a, b, c, w]");
    sl_del("q", 1);
    EXPECT_EQ(shown(sl_to_list("q")), "[v, b, c, w]");

    EXPECT_TRUE(is_true(Value::boolean(true)));
    EXPECT_TRUE(is_true(num(1)));
    for (const Value& v : {text("1"), text("true"), num(2), num(0.5), Value::none()}) EXPECT_FALSE(is_true(v));
    EXPECT_FALSE(rt_selected(3));
    put("sel_ids", list_append(list_new(), num(3)));
    EXPECT_TRUE(rt_selected(3));

    // The equals sign must directly follow the key, so neither "a = 4" nor "ab=5" counts for a.
    // Spaces around the line and the carriage return are trimmed, but the space after "c=" stays.
    const std::string cfg = "a=1\r\n  b=2  \na=3\na = 4\nab=5\nc= 1\nd=\n";
    EXPECT_EQ(shown(cfg_get(cfg, "a", num(0))), "1");
    EXPECT_EQ(shown(cfg_all(cfg, "a")), "[1, 3]");
    EXPECT_EQ(shown(cfg_get(cfg, "b", num(0))), "2");
    EXPECT_EQ(shown(cfg_get(cfg, "c", num(0))), " 1");
    EXPECT_EQ(shown(cfg_get(cfg, "d", num(0))), "");
    EXPECT_TRUE(cfg_get(cfg, "e", num(0)).is_number());
    EXPECT_EQ(shown(cfg_all("", "a")), "[]");
    EXPECT_EQ(cfg_unquote("  \"x y\"  "), "x y");
    EXPECT_EQ(cfg_unquote("\""), "\"");
    EXPECT_EQ(cfg_unquote("\"\""), "");
    // Without a closing quote the text comes back whole, even its trailing space.
    EXPECT_EQ(cfg_unquote("\"abc "), "\"abc");
}

TEST_F(RtData, EasingCurves) {
    struct Case {
        const char* name;
        double t, want;
    };
    // Time is clamped to 0..1, and an unknown name, including one in the wrong case, acts as
    // linear: QUAD_IN gives 0.5, not 0.25. The in curves mirror the out curves, so back_in at 0.5
    // is 1 - 1.0876975.
    const Case cases[] = {
        {"linear", 1.7, 1},          {"quad_in", -3, 0},          {"cubic_out", 0, 0},       {"step", 0.999, 0},
        {"step", 1, 1},              {"step", 5, 1},              {"", 0.3, 0.3},            {"nope", 0.3, 0.3},
        {"QUAD_IN", 0.5, 0.5},       {"smooth", 0.25, 0.0625},    {"cubic_in_out", 0.25, 0.0625},
        {"overshoot", 0.5, 1.0876975}, {"back_out", 0.5, 1.0876975}, {"bounce", 0.5, 0.765625},
        {"quad_in_out", 0.5, 0.5},   {"cubic_in", 0.5, 0.125},    {"expo_in", 0.5, 0.03125}, {"expo_out", 0.5, 0.96875},
        {"expo_in_out", 0.5, 0.5},   {"back_in", 0.5, -0.0876975}, {"back_in_out", 0.5, 0.5}, {"bounce_in", 0.5, 0.234375},
        {"elastic_out", 0.5, 1.015625}, {"elastic_in", 0.5, -0.015625}, {"sine_in_out", 1, 1},
        {"back_out", 0.75, 1.0641365625}, {"back_in", 0.25, -0.0641365625}, {"expo_out", 1, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(ease(text(c.name), c.t), c.want, 1e-9) << c.name << " " << c.t;
    EXPECT_EQ(ease(num(3), 0.3), 0.3);
    // The sine curves stop just short of 1: a half pi cut to 1.5707963 leaves a cosine of about
    // 2.7e-8.
    EXPECT_NEAR(ease(text("sine_in"), 1), 0.9999999732, 1e-10);
    EXPECT_LT(ease(text("sine_out"), 1), 1);
    EXPECT_EQ(ease_bounce_out(1), 1);
    EXPECT_EQ(list_items(ease_names()).size(), 21u);

    // Angles take the shorter turn with the decimal half and full turns.
    const Value lin = text("linear");
    // The difference of -6 gains a turn of 6.2831853 and becomes 0.2831853; half of that added to
    // 3 is 3.14159265.
    EXPECT_NEAR(ease_angle(3, -3, 0.5, lin), 3.14159265, 1e-12);
    EXPECT_EQ(ease_lerp(3, -3, 0.5, lin), 0);
    EXPECT_EQ(ease_angle(0, 3.14159265, 1, lin), 3.14159265);
    // Full pi is slightly more than the decimal half turn, so it wraps to the negative side, while
    // 3.14159265 above does not.
    EXPECT_EQ(ease_angle(0, 3.141592653589793, 1, lin), 3.141592653589793 - 6.2831853);
    EXPECT_NEAR(ease_angle(0, 6.283185307179586, 1, lin), 7.179585814753864e-09, 1e-20);
    EXPECT_EQ(ease_angle(0, 7, 1, lin), 0.7168146999999996);
    EXPECT_EQ(ease_angle(0, -7, 1, lin), -0.7168146999999996);
    // Differences no loop could bring into range in time; infinity turns nowhere.
    EXPECT_EQ(ease_angle(2, INFINITY, 1, lin), 2);
    EXPECT_TRUE(std::isnan(ease_angle(2, NAN, 1, lin)));
    // Doubles near 1e18 lie 128 apart, so subtracting a single turn would not change the value at
    // all.
    double far = ease_angle(0, 1e18, 1, lin);
    EXPECT_LE(std::fabs(far), 3.14159265);
}

}  // namespace
