// The resting loop against the loop that draws every frame: the same scripted session
// (pointer, clicks, menus, a dialog's field with its blinking caret, typing, a status
// message fading) run through both, frame by frame on the same clock.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "dialogs_run.h"
#include "editor/commands.h"

using namespace runtime;
using namespace editor;

namespace {

constexpr int kFrames = 900;  // 15 s: past the welcome message's fade, from 5 s to 11 s

class FrameRestTest : public DialogRun<EditorTest> {
protected:
    FrameRestTest() : DialogRun(1280, 720) {}

    uint64_t screen_print() {
        const gfx::Surface& s = run_context().window.surface;
        uint64_t h = 1469598103934665603ull;
        for (uint64_t i = 0; i < s.pixels.size(); i++) h = (h ^ s.pixels.data()[i]) * 1099511628211ull;
        return h;
    }

    // The session from a fresh start: what is on screen after each frame.
    std::vector<uint64_t> session(bool rest) {
        state_store().clear();
        input = host::ScriptedInput{};
        run = EditorRun{};
        run.rest.on = rest;
        app_start(run);
        resize(1280, 720);
        // frame -> what happens before it
        const std::map<int, std::function<void()>> script = {
            {30, [&] { input.x = 640, input.y = 400; }},        // over the view
            {60, [&] { input.x = 26, input.y = 69; }},          // over Play: its tip
            {90, [&] { input.x = 640, input.y = 400; }},
            {120, [&] { input.x = 40, input.y = 10, input.buttons[0] = true; }},  // the File menu
            {121, [&] { input.buttons[0] = false; }},
            {150, [&] { input.pressed = {"escape"}; }},
            {151, [&] { input.pressed.clear(); }},
            {180, [&] { do_action("project.new"); }},  // written between frames; a field whose caret blinks
            {240, [&] { input.typed = " 2\b3"; }},
            {300, [&] { input.pressed = {"escape"}; }},
            {301, [&] { input.pressed.clear(); }},
            {330, [&] { input.held = {"w"}; }},  // a held key: drawn every frame while held
            {340, [&] { input.held.clear(); }},
        };
        std::vector<uint64_t> shown;
        for (int f = 0; f < kFrames; f++) {
            if (auto it = script.find(f); it != script.end()) it->second();
            input.clock = f / 60.0;
            app_frame(run);
            shown.push_back(screen_print());
        }
        return shown;
    }
};

}  // namespace

TEST_F(FrameRestTest, RestingShowsWhatDrawingEveryFrameShows) {
    std::vector<uint64_t> drawn = session(false);
    EXPECT_EQ(run.rest.skipped, 0u);
    std::vector<uint64_t> rested = session(true);
    // Most of the session is still: the resting loop skips most frames.
    EXPECT_GT(run.rest.skipped, uint64_t{kFrames / 2});
    int changes = 0;
    for (int f = 0; f < kFrames; f++) {
        ASSERT_EQ(rested[f], drawn[f]) << "frame " << f;
        changes += f > 0 && drawn[f] != drawn[f - 1];
    }
    EXPECT_GT(changes, 20);  // the session shows enough to compare: blinks, the fade, the menu
}
