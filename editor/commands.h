#pragma once
// The editor's command language: every menu row, button, shortcut and dialog answer
// ends in one command string run here.
#include <span>
#include <string_view>

namespace editor {

void do_action(std::string_view cmd);
// Runs cmd now when the open scene has nothing to lose, else parks it in
// "unsaved_then" and asks for confirmation first.
void guard_unsaved(std::string_view cmd);
// Whether a handler of the dispatcher matches the text.
bool command_known(std::string_view cmd);

// The dispatcher's tables, in the order they are tested.
struct PlainCommand {
    std::string_view name;
    void (*run)();
};
struct PrefixCommand {
    std::string_view prefix;
    size_t max_arg;  // the argument is cut to this many characters
    void (*run)(std::string_view arg);
};
std::span<const PlainCommand> file_edit_commands();     // project, scene, edit, node
std::span<const PrefixCommand> file_edit_prefixes();
std::span<const PlainCommand> view_app_commands();      // view, timeline, play, build, demo, ...
std::span<const PrefixCommand> view_app_prefixes();

}  // namespace editor
