#pragma once
// `veskdev`'s command line as a host command sees it, before the editor's own passes:
// options it does not know, and the host folder that the file layer must show so that
// every file named on the command line opens, absolute and "../" paths too.
#include <optional>
#include <string>
#include <vector>

namespace host {

// What is wrong with the options, for a host that refuses them before start-up ("" when
// nothing is): the first argument that looks like an option (a leading "-") and is none
// of the editor's, an option that takes a value with nothing after it (or another option
// after it), or a value the option cannot use (a size that is not WxH, a count or time
// that is not a number). A headless editor started with any of these would never end.
std::string veskdev_option_error(const std::vector<std::string>& args);

// The sentence that says which size the window takes when the last --size asks for less
// than the smallest window, or "" when it does not.
std::string veskdev_size_note(const std::vector<std::string>& args);

struct VeskdevFolder {
    std::string base;                 // host folder shown as the card's root
    std::vector<std::string> args;    // the arguments, file names made card paths when base moved
    std::vector<std::string> errors;  // "cannot open NAME: reason", one per file that will not open
};
// `here` is the current folder (absolute). The card's root stays `here` unless a file
// argument lies outside it; then it is the folder holding both, and every file argument
// is given as a path from there. An absolute file argument is always made one.
VeskdevFolder veskdev_folder(const std::string& here, const std::vector<std::string>& args);

}  // namespace host
