/*
 * Feeds hand-made frames to the input sampler and checks what it leaves in the store: pointer
 * motion, step length, press and release edges, double clicks, modifiers and the active widget. A
 * test sets buttons, wheel, held keys or the script lists first, then calls begin with position,
 * left button and clock time, then reads the results. Edges, motion and step compare a frame with
 * the one before it, so the order of the begin calls is part of each test. Once a script is
 * switched on, its entries replace the real pointer.
 */
#include <gtest/gtest.h>

#include "tests/rt/rt_fixture.h"

using namespace runtime;

namespace {

namespace k = rt::keys;
using FrameInput = RtTest;

TEST_F(FrameInput, FirstFrameHasNoMotionAndTheShortestStep) {
    EXPECT_EQ(rt::u_dt(), 0.016);  // before any frame
    begin(100, 50, false, 5);
    EXPECT_EQ(key(k::pmx), 100);
    EXPECT_EQ(key(k::pmy), 50);
    // The missing earlier time is not taken as 0: a difference of 5 s would have hit the upper
    // limit of 0.05 instead.
    EXPECT_EQ(key(k::dt), 0.001);
    EXPECT_EQ(key(k::now), 5);
    begin(103, 46, false, 5.2);
    EXPECT_EQ(rt::u_dx(), 3);
    EXPECT_EQ(rt::u_dy(), -4);
    // The clock moved 0.2 s, which is cut to the longest step.
    EXPECT_EQ(key(k::dt), 0.05);
    begin(103, 46, false, 5.2);
    // An unchanged clock gives a difference of 0, raised to the shortest step so that the step
    // stays positive.
    EXPECT_EQ(key(k::dt), 0.001);
    begin(103, 46, false, 5.21);
    // 0.01 lies between the limits and passes through; the tolerance covers the rounding of 5.21 -
    // 5.2.
    EXPECT_NEAR(key(k::dt), 0.01, 1e-12);
}

TEST_F(FrameInput, DoubleClickNeedsCloseTimeAndPlace) {
    struct Case {
        double later, dx, dy;
        bool dbl;
    };
    // The second press must come less than 0.4 s after the first and lie less than 5 away on each
    // axis. The axes are tested separately: 4, 4 counts although the straight distance is about
    // 5.66.
    const Case cases[] = {
        {0.3, 4, 4, true}, {0.3, 5, 0, false}, {0.3, 0, -5, false}, {0.4, 0, 0, false}, {0.39, -4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.later << " s, " << c.dx << ", " << c.dy);
        // Clock times restart at 0 in each case, so a press remembered from the previous case must
        // not be left to pair with this one.
        state_store().clear();
        begin(10, 10, true, 0);
        EXPECT_FALSE(rt::u_double());
        // The button has to be seen up in between, or the second press would be no edge.
        begin(10, 10, false, 0.1);
        begin(10 + c.dx, 10 + c.dy, true, c.later);
        EXPECT_TRUE(rt::u_pressed());
        EXPECT_EQ(rt::u_double(), c.dbl);
        // The press position follows the second click whether or not it counts as a double.
        EXPECT_EQ(key(k::press_x), 10 + c.dx);
    }
}

TEST_F(FrameInput, ThirdQuickClickStartsANewPair) {
    std::vector<bool> doubles;
    double t = 1;
    for (int click = 0; click < 4; click++) {
        begin(10, 10, true, t);
        doubles.push_back(rt::u_double());
        begin(10, 10, false, t + 0.05);
        t += 0.1;
    }
    // Presses 0.1 s apart at one spot would give false, true, true, true if a double click could
    // also serve as the first half of the next pair.
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false, true}));
}

TEST_F(FrameInput, EdgesLastOneFrame) {
    // left held for three frames, then released; right pressed in the second frame
    struct Frame {
        bool left, right;
        bool mp, mr, mrp;
    };
    const Frame frames[] = {
        {false, false, false, false, false}, {true, false, true, false, false},
        {true, true, false, false, true},    {true, true, false, false, false},
        {false, false, false, true, false},  {false, false, false, false, false},
    };
    double t = 0;
    for (const Frame& f : frames) {
        // begin takes just the left button, so the right one must be set before the call that
        // samples it.
        input.buttons[1] = f.right;
        begin(0, 0, f.left, t += 0.016);
        EXPECT_EQ(rt::u_pressed(), f.mp);
        EXPECT_EQ(rt::u_released(), f.mr);
        EXPECT_EQ(rt::u_rpressed(), f.mrp);
        EXPECT_EQ(rt::u_down(), f.left);
        EXPECT_EQ(rt::u_rdown(), f.right);
    }
}

TEST_F(FrameInput, PerFrameResetsModifiersAndLiveReads) {
    // Leftovers of an earlier frame, which begin has to clear.
    rt::put(k::tip, rt::text("old"));
    rt::put(k::cursor_hand, 1);
    rt::put(k::wheel_used, 1);
    // One key of a pair is enough: right shift and left alt are held, and no ctrl key.
    input.held = {"rshift", "lalt"};
    input.wheel = -2;
    begin(1, 1, false, 0);
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "");
    EXPECT_EQ(key(k::cursor_hand), 0);
    EXPECT_EQ(key(k::wheel_used), 0);
    EXPECT_TRUE(rt::u_shift());
    EXPECT_FALSE(rt::u_ctrl());
    EXPECT_TRUE(rt::u_alt());
    EXPECT_EQ(rt::u_scroll(), -2);
    // both names of each pair, every frame
    EXPECT_EQ(input.asked, (std::vector<std::string>{"lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt"}));
}

// Scripted entries: frame, x, y, left button.
void script(std::initializer_list<std::array<double, 4>> entries) {
    // The four lists run in parallel: one index across them is one entry.
    for (const auto& e : entries) {
        rt::list_push(k::dv_f, rt::num(e[0]));
        rt::list_push(k::dv_x, rt::num(e[1]));
        rt::list_push(k::dv_y, rt::num(e[2]));
        rt::list_push(k::dv_d, rt::num(e[3]));
    }
    rt::put(k::fake_on, 1);
}

TEST_F(FrameInput, ScriptedEntriesDueByTheFrameApplyInOrder) {
    script({{0, 1, 1, 0}, {10, 2, 2, 1}, {10, 3, 30, 0.7}, {20, 4, 4, 0}});
    input.wheel = 5;
    struct Step {
        double frame, dv_i, x, md;
    };
    // At frame 10 two entries are due; both are consumed, dv_i goes from 1 to 3, and the later one
    // decides the position and the button value 0.7. Frames without a new entry keep the last
    // values.
    const Step steps[] = {{0, 1, 1, 0}, {9, 1, 1, 0}, {10, 3, 3, 0.7}, {15, 3, 3, 0.7}, {20, 4, 4, 0}, {30, 4, 4, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        rt::put(k::frame, s.frame);
        // The counter runs on through the test, so each step checks the difference.
        uint64_t reads = input.reads;
        begin(500, 500, true, s.frame / 60);
        EXPECT_EQ(input.reads - reads, 2u);  // the drive answers all but the right and middle buttons
        EXPECT_EQ(key(k::dv_i), s.dv_i);
        EXPECT_EQ(rt::u_mx(), s.x);
        EXPECT_EQ(key(k::md), s.md);  // the scripted value itself
        EXPECT_EQ(rt::u_scroll(), 0);
    }
}

TEST_F(FrameInput, ScriptScanStopsAtTheFirstEntryAhead) {
    // At frame 4 the first entry, for frame 5, is still ahead. It blocks the entry for frame 3
    // behind it, so entries must be listed in rising frame order. The pointer reads 0 rather than
    // the real 500, since the script is already in charge.
    script({{5, 7, 7, 1}, {3, 9, 9, 1}});
    rt::put(k::frame, 4);
    begin(500, 500, false, 0);
    EXPECT_EQ(rt::get(k::dv_i), 0);
    EXPECT_EQ(rt::u_mx(), 0);
    EXPECT_FALSE(rt::u_down());
}

TEST_F(FrameInput, ButtonValueOfExactlyHalfMakesNoEdge) {
    // An edge compares two neighbouring frames, so going down as 1, 0.5, 0 reports no release at
    // either step.
    script({{0, 0, 0, 0}, {1, 0, 0, 0.5}, {2, 0, 0, 0}, {3, 0, 0, 1}, {4, 0, 0, 0.5}, {5, 0, 0, 0}});
    std::vector<std::pair<bool, bool>> edges;
    for (int f = 0; f < 6; f++) {
        rt::put(k::frame, f);
        begin(0, 0, false, f);
        edges.push_back({rt::u_pressed(), rt::u_released()});
    }
    // only the step from 0 to 1 crosses: 0.5 is neither above nor below the middle
    EXPECT_EQ(edges, (std::vector<std::pair<bool, bool>>{
                         {false, false}, {false, false}, {false, false}, {true, false}, {false, false}, {false, false}}));
}

TEST_F(FrameInput, EndClearsActiveOnlyOnceTheButtonIsUp) {
    EXPECT_EQ(rt::display(rt::u_active()), "");
    begin(0, 0, true, 0);
    rt::u_set_active("w");
    rt::u_end();
    EXPECT_EQ(rt::display(rt::u_active()), "w");
    begin(0, 0, false, 0.1);
    rt::u_end();
    EXPECT_EQ(rt::display(rt::u_active()), "");
    // A middle or right drag keeps it as well.
    for (int b : {1, 2}) {
        // The left button is up throughout this loop, so the held button alone keeps the active
        // name.
        input.buttons[b] = true;
        begin(0, 0, false, 0.2);
        rt::u_set_active("w");
        rt::u_end();
        EXPECT_EQ(rt::display(rt::u_active()), "w") << b;
        input.buttons[b] = false;
        begin(0, 0, false, 0.3);
        rt::u_end();
        EXPECT_EQ(rt::display(rt::u_active()), "") << b;
    }
}

// While a script runs, the pointer the game reads is the scripted one, as in u_begin.
TEST_F(FrameInput, MouseMotionFollowsThePointerTheFrameUses) {
    begin(100, 100, false, 0);
    EXPECT_EQ(rt::mouse_dx(), 0);
    begin(110, 95, false, 0.1);
    EXPECT_EQ(rt::mouse_dx(), 10);
    EXPECT_EQ(rt::mouse_dy(), -5);
    script({{0, 5, 5, 0}, {1, 17, 0, 0}});
    begin(500, 500, false, 0.2);
    // The script has taken over and the frame number is still unset, so the entry for frame 0
    // applies and the motion is the jump from the real 110 to the scripted 5.
    EXPECT_EQ(rt::mouse_dx(), 5 - 110);
    EXPECT_EQ(rt::u_dx(), 5 - 110);
    rt::put(k::frame, 1);
    begin(500, 500, false, 0.3);
    // 17 - 5, while the real pointer rests at 500.
    EXPECT_EQ(rt::mouse_dx(), 12);
    EXPECT_EQ(rt::mouse_dy(), -5);
}

}  // namespace
