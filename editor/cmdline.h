#pragma once
// The editor's command line: the window size pass, the option pass and the start-up
// automation the options ask for.
#include <string>
#include <vector>

namespace editor {

struct WindowSize {
    double w = 1360, h = 820;
};
// Makes no runtime value, so a host can size its screen before start-up.
WindowSize size_pass(const std::vector<std::string>& args);

// What start-up keeps outside the store.
struct StartState {
    double shot_frame = -1;  // the run ends after this many frames when above 0
    bool opened = false;     // a project or scene was opened
    std::string failure;     // the status of the last open that failed, kept on screen
};
void option_pass(const std::vector<std::string>& args, StartState& start);
void start_automation();

}  // namespace editor
