#pragma once
// `veskdev`'s command line as a host command sees it, before the editor's own passes:
// options it does not know, and the host folder that the file layer must show so that
// every file named on the command line opens, absolute and "../" paths too.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/app.h"
#include "editor/cmdline.h"

namespace host {

// What is wrong with the options, for a host that refuses them before start-up ("" when
// nothing is): the first argument that looks like an option (a leading "-") and is none
// of the editor's, an option that takes a value with nothing after it (or another option
// after it), or a value the option cannot use (a size that is not WxH, a count or time
// that is not a finite number, a --shot frame that is not a whole number of 1 or more
// or is above kLastFrame, a --seed below 0 or not whole, a --time below 0). A headless
// editor started with the first few, or with such a frame, would never end.
std::string veskdev_option_error(const std::vector<std::string>& args);

// The last frame a run reaches: the editor counts frames in a double, which adding 1
// no longer moves past 2^53, so a --shot frame above this one never comes.
inline constexpr double kLastFrame = 9007199254740992.0;
static_assert(std::is_same_v<decltype(editor::EditorRun::frames), double> && kLastFrame + 1 == kLastFrame &&
                  kLastFrame - 1 + 1 == kLastFrame,
              "the frame counter stops at kLastFrame");

// The screen the host gives the editor: the size pass's, each side at most the largest
// window's. The window's pixels are one block of the kernel heap, whose blocks are
// below 64 MiB: 5K (56.25 MiB) is the largest common screen that fits.
inline constexpr editor::WindowSize kLargestWindow{5120, 2880};
editor::WindowSize veskdev_window(const std::vector<std::string>& args);

// The lines that say what the editor does with values it takes but changes: a --size
// (the last one) below the smallest or above the largest window, and the size used; a
// --tab (the last one) that is none of the dock's tabs, which shows the console.
std::vector<std::string> veskdev_notes(const std::vector<std::string>& args);

// Whether the run ends after a frame of its own: a --shot with a value, which the
// options passed veskdev_option_error.
bool veskdev_ends_by_itself(const std::vector<std::string>& args);

struct VeskdevFolder {
    std::string base;                 // host folder shown as the card's root
    std::string visible;              // real folder whose files the card shows (see below)
    std::vector<std::string> args;    // the arguments, file names made card paths when base moved
    std::vector<std::string> errors;  // "cannot open NAME: reason", one per file that will not open
};
// `here` is the current folder (absolute). The card's root stays `here` unless a file
// argument lies outside it; then it is the folder holding both. A file argument is
// given as a path from the root unless the file layer reads it as typed (relative, and
// naming the same file from the root: no ".." that stops at the root). A project file
// that is a link is named where it really is, so that its scenes are found beside it.
// An absolute --scene inside the project is given from the project's folder, as the
// project names its scenes. What the card shows is the real folder of the root, widened
// to hold where each file named really is: a link named on the command line may lead
// out of the root.
VeskdevFolder veskdev_folder(const std::string& here, const std::vector<std::string>& args);

}  // namespace host
