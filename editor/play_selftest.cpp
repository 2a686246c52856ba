// The "play" and "edit" self-tests: the editor started on a project of the play
// fixture, entered into the image's file table under "playfix/", so that the QEMU test
// can compare the screen with the host editor's for the same arguments.
//
//   selftest play              the still project with "--play", run until it is left
//                              (Esc stops play, Ctrl+Q quits)
//   selftest play NAME FRAME   the project playfix/NAME with "--play", driven by the
//                              options in its file "play.args" (a --drive script and
//                              any other option, separated by white space) up to frame
//                              FRAME, which then stays on the screen until a key byte
//                              arrives
//   selftest edit NAME FRAME   the same without "--play": the editor itself driven
#include "editor/play_selftest.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/cpu.h"
#include "editor/app.h"
#include "editor/play_fixture.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "kernel/selftest.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"

namespace editor {

namespace {

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(" \t\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) out.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void fixture_selftest(bool play) {
    // Under the current folder, where a project's root (made absolute) looks.
    std::string root = runtime::fs_join(runtime::fs_cwd(), "playfix");
    static bool entered = false;
    if (!entered) {
        for (size_t i = 0; i < kPlayFixtureCount; i++) {
            const PlayFixtureFile& f = kPlayFixture[i];
            runtime::embedded_add(root + "/" + f.path, {reinterpret_cast<const uint8_t*>(f.begin),
                                                        static_cast<size_t>(f.end - f.begin)});
        }
        entered = true;
    }
    std::vector<std::string> asked = words(kernel::selftest_arg());
    bool held = asked.size() >= 2;
    if (!play && !held) {
        kernel::console_write("usage: selftest edit NAME FRAME\n");
        return;
    }
    // A store of its own, so that one run's keys (quit, the scripted input) do not
    // reach the next.
    auto context = std::make_unique<runtime::RunContext>();
    runtime::RunContextScope scope(*context);
    std::vector<std::string>& args = runtime::run_context().args;
    args = {"--project", "playfix", "--play"};
    if (held) {
        std::string project = "playfix/" + asked[0];
        args = {"--project", project};
        if (play) args.push_back("--play");
        auto options = runtime::read_file(runtime::fs_join(root, asked[0] + "/play.args"));
        if (options) {
            for (std::string& w : words({reinterpret_cast<const char*>(options->data()), options->size()}))
                args.push_back(std::move(w));
        }
        args.insert(args.end(), {"--shot", asked[1]});
    }
    app_main("veskos");
    args.clear();
    if (!held) return;
    // The window's last frame is still on the screen: the console draws nothing while
    // its mirror is off, which opening the window did.
    kernel::console_write(play ? "selftest play: frame held\n" : "selftest edit: frame held\n");
    while (kernel::next_key_byte() < 0) board::board_yield();
}

}  // namespace

void register_play_selftests() {
    kernel::selftest_register("play", [] { fixture_selftest(true); });
    kernel::selftest_register("edit", [] { fixture_selftest(false); });
}

}  // namespace editor
