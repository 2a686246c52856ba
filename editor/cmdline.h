#pragma once
// The editor's command line: the window size pass, the option pass and the start-up
// automation the options ask for.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct WindowSize {
    double w = 1360, h = 820;
};
inline constexpr WindowSize kSmallestWindow{640, 480};
// Makes no runtime value, so a host can size its screen before start-up.
WindowSize size_pass(const std::vector<std::string>& args);

// What start-up keeps outside the store.
struct StartState {
    double shot_frame = -1;  // the run ends after this many frames when above 0
    bool opened = false;     // a project or scene was opened
    std::string failure;     // the status of the last open that failed, kept on screen
    bool project_refused = false;  // a project named on the command line did not open
};
void option_pass(const std::vector<std::string>& args, StartState& start);

// The options the passes know, for a host that refuses the others before start-up
// (the passes themselves ignore them). `--autoplay` is the exported game's option,
// which reaches play mode; `--seed` turns a driven run's random start.
struct OptionName {
    std::string_view name;
    bool takes_value;
};
inline constexpr OptionName kOptionNames[] = {
    {"--size", true},  {"--shot", true},   {"--name", true},  {"--tab", true},     {"--play", false},
    {"--modal", true}, {"--select", true}, {"--scene", true}, {"--time", true},    {"--drive", true},
    {"--project", true}, {"--autoplay", false}, {"--seed", true},
};
// True for an option that takes the argument after it as its value.
bool takes_value(std::string_view arg);
// True for a bare argument the option pass opens as a scene or project file (the
// value of an option is not a bare argument).
bool names_start_file(std::string_view arg);
// Answers the status of a --scene that did not open ("" when none failed).
std::string start_automation();

}  // namespace editor
