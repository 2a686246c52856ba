#include "rt/theme.h"
#include "tests/rt/widget_frames.h"

using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;

Value items(int n, const std::string& prefix = "item ") {
    Value list = list_new();
    for (int i = 0; i < n; i++) list = list_append(list, rt::text(prefix + std::to_string(i)));
    return list;
}

// The editor's frame protocol: panels blocked while a list is open, the box, then the
// overlay after everything else.
class Combo : public FrameScript {
protected:
    Combo() {
        raster.width = 1280;
        raster.height = 800;
    }
    Value list = items(5);
    double x = 100, y = 200, w = 200, h = 26, cur = 1;
    double got = 0, other = 0;
    void run(const Step& s) {
        frame(s, [&] {
            Value open = rt::get_value(k::cb_open);
            rt::put(k::blk, rt::display(open).empty() ? 0 : 1);
            got = rt::u_combo("scn_kind", x, y, w, h, list, cur);
            other = rt::u_combo("other", 600, 20, 100, 24, list, 0);
            rt::combo_overlay();
        });
    }
    std::string open() { return rt::display(rt::get_value(k::cb_open)); }
    // The list body: the second rounded rectangle the overlay draws (after the shadow).
    RasterCall body() {
        auto r = raster.of("rrect");
        for (size_t i = 0; i + 1 < r.size(); i++)
            if (r[i].args[5] == 0 && r[i].args[6] == 0.35) return r[i + 1];
        return {};
    }
    void open_list() {
        run({x + 10, y + 10, true});
        EXPECT_EQ(open(), "scn_kind");
        run({x + 10, y + 10, false});
    }
};

TEST_F(Combo, LayoutAgainstTheWindow) {
    struct Case {
        int n;
        double y, box_w, window_w;
        const char* prefix;
        std::vector<double> body;  // x, y, w, h
        size_t rows;
    };
    const std::string wide(49, 'W');  // with the digit, 50 x 6 = 300 pixels at size 12
    const Case cases[] = {
        {5, 200, 200, 1280, "item ", {100, 228, 200, 118}, 5},
        {40, 200, 200, 1280, "item ", {100, 228, 200, 25 * 22 + 8}, 25},
        {12, 700, 200, 1280, "item ", {100, 700 - 2 - 272, 200, 272}, 12},  // upward
        {3, 200, 120, 1280, wide.c_str(), {100, 228, 344, 74}, 3},
        {3, 200, 120, 300, wide.c_str(), {10, 228, 284, 74}, 3},
    };
    for (const Case& c : cases) {
        state_store().clear();
        raster.width = c.window_w;
        list = items(c.n, c.prefix);
        y = c.y;
        w = c.box_w;
        open_list();
        RasterCall b = body();
        EXPECT_EQ(std::vector<double>(b.args.begin(), b.args.begin() + 4), c.body) << c.n << " " << c.window_w;
        EXPECT_EQ(raster.of("text").size() - 2, c.rows) << c.n;  // rows and the two boxes
        bool bar = c.n > 25;
        EXPECT_EQ(raster.of("rrect").back().args[5] == rt::theme::list_thumb, bar);
    }
}

TEST_F(Combo, OpeningPressIsEatenAndTheChoiceArrivesAFrameLate) {
    // The press that opens lands where the list's first row will be drawn.
    x = 100;
    y = 200;
    run({110, 210, true});
    EXPECT_EQ(open(), "scn_kind");
    EXPECT_FALSE(raster.of("rrect").empty());
    EXPECT_EQ(key(k::cb_eat), 0);
    run({110, 210, false});
    EXPECT_EQ(open(), "scn_kind");

    // Row 3 of the list (rows from y 232, 22 high).
    run({150, 232 + 3 * 22 + 5, true});
    EXPECT_EQ(open(), "");
    EXPECT_EQ(rt::display(rt::get_value(k::cb_res)), "scn_kind:3");
    EXPECT_EQ(got, -1);
    run({150, 500, false});
    EXPECT_EQ(got, 3);
    EXPECT_EQ(other, -1);
    EXPECT_EQ(rt::display(rt::get_value(k::cb_res)), "");
    run({150, 500, false});
    EXPECT_EQ(got, -1);
}

TEST_F(Combo, ResultForAnotherIdWaits) {
    rt::put(k::cb_res, rt::text("later:2"));
    run({900, 900, false});
    EXPECT_EQ(got, -1);
    EXPECT_EQ(other, -1);
    EXPECT_EQ(rt::display(rt::get_value(k::cb_res)), "later:2");
}

TEST_F(Combo, ClosingWithoutAChoice) {
    struct Case {
        Step s;
        bool stays_open;
    };
    const Case cases[] = {
        {{150, 230, true}, true},            // inside, above the first row
        {{299, 260, true}, true},            // inside, right of the rows
        {{900, 600, true}, false},           // outside
        {{110, 210, true}, false},           // on the box itself
        {{150, 260, false, "", {"escape"}}, false},
    };
    for (const Case& c : cases) {
        state_store().clear();
        open_list();
        run(c.s);
        EXPECT_EQ(open() == "scn_kind", c.stays_open) << c.s.x << "," << c.s.y;
        EXPECT_EQ(rt::display(rt::get_value(k::cb_res)), "");
        run({900, 900, false});
    }
}

TEST_F(Combo, WheelScrollsThreeRowsOnlyOverTheList) {
    list = items(40);
    struct Case {
        double start, wheel, mx, want;
    };
    for (Case c : {Case{10, 1, 150, 7}, Case{1, 1, 150, 0}, Case{10, -2, 150, 15}, Case{10, 1, 900, 10},
                   Case{10, -100, 150, 15}}) {
        state_store().clear();
        open_list();
        rt::put(k::cb_off, c.start);
        run({c.mx, 300, false, "", {}, false, c.wheel});
        EXPECT_EQ(key(k::cb_off), c.want) << c.start << " " << c.wheel;
        EXPECT_EQ(key(k::wheel_used), c.mx == 150 ? 1 : 0);
        if (c.mx == 150) {
            EXPECT_EQ(raster.of("text")[2].text, "item " + std::to_string(int(c.want)));
        }
    }
}

TEST_F(Combo, CurrentRowMarkAndBoxText) {
    cur = 7;  // beyond the items: the box shows the last, the list marks none
    open_list();
    EXPECT_EQ(raster.of("text")[0].text, "item 4");
    for (const RasterCall& r : raster.of("rrect")) EXPECT_NE(r.args[5], rt::theme::list_current_marker);
    EXPECT_EQ(key(k::cb_cur), 7);  // as passed at the opening
    run({900, 900, false, "", {"escape"}});
    cur = 2;
    open_list();
    std::vector<RasterCall> marks;
    for (const RasterCall& r : raster.of("rrect"))
        if (r.args[5] == rt::theme::list_current_marker) marks.push_back(r);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].args, args({106, 232 + 2 * 22 + 6, 10, 10, 2, rt::theme::list_current_marker, 1}));

    // An empty list draws its box and arrow only and does not open.
    state_store().clear();
    list = list_new();
    run({110, 210, true});
    EXPECT_EQ(open(), "");
}

}  // namespace
