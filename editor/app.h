#pragma once
// The editor program: start-up, the frame loop and the exit, the playhead tick, and
// the two script-hook entry points of the editor program.
#include <string_view>

#include "editor/cmdline.h"
#include "editor/frame_rest.h"
#include "runtime/value.h"

namespace editor {

// One run of the editor: what start-up keeps outside the store and the frame clock.
struct EditorRun {
    StartState start;
    double prev_time = 0;
    double frames = 0;
    FrameRest rest;  // app_main rests; a caller stepping frames itself draws every one
};

double app_main(std::string_view platform);
// app_main on a run the caller keeps, for a host that reads how start-up went.
double app_run(EditorRun& run);
// Where a host also tells its user why a file named on the command line did not open
// (the status line says it on every target); none by default.
void set_start_failure_report(void (*report)(std::string_view why));
// Start-up up to the first frame.
void app_start(EditorRun& run);
// Whether the loop runs another frame: the window is open and "quit" below 0.5.
bool app_running();
void app_frame(EditorRun& run);
void app_tick();

runtime::Value user_scripts();
double user_script(const runtime::Value& name, const runtime::Value& hook, double i, double dt, const runtime::Value& arg);

}  // namespace editor
