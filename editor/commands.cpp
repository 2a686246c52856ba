/*
 * Finds the handler for a command string and runs it. Both do_action and command_known go through
 * dispatch, which tries exact names before prefixes and hands the first match to a callback; one
 * callback runs it, the other only reports it. guard_unsaved sits in front of do_action: when
 * unsaved nodes are at stake it stores the command and opens a confirm dialog whose answer is
 * again a command.
 */
#include "editor/commands.h"

#include <string>

#include "base/utf8.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/undo.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using namespace base;

namespace editor {

namespace {

// The first `n` characters (code points) of the text.
std::string_view first_chars(std::string_view s, size_t n) {
    size_t i = 0;
    for (size_t count = 0; i < s.size() && count < n; count++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of a UTF-8 character: 0x41 takes 1 byte, 0xC3 takes 2,
        // 0xE2 takes 3. A character cut off at the end can push `i` past the text, hence the min
        // below.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return s.substr(0, std::min(i, s.size()));
}

template <typename Fn>
bool dispatch(std::string_view cmd, Fn&& found) {
    for (auto table : {file_edit_commands(), view_app_commands()})
        for (const PlainCommand& c : table)
            if (c.name == cmd) return found([&] { c.run(); });
    for (auto table : {file_edit_prefixes(), view_app_prefixes()})
        for (const PrefixCommand& c : table)
            if (cmd.starts_with(c.prefix))
                return found([&] { c.run(first_chars(cmd.substr(c.prefix.size()), c.max_arg)); });
    return false;
}

}  // namespace

void do_action(std::string_view cmd) {
    if (cmd.empty() || cmd == "none") return;
    // The handler may replace the text the view points into (a stored command).
    std::string copy(cmd);
    if (!dispatch(copy, [](auto run) {
            run();
            return true;
        }))
        status("Unknown action: " + copy);
}

bool command_known(std::string_view cmd) {
    return dispatch(cmd, [](auto) { return true; });
}

void guard_unsaved(std::string_view cmd) {
    double n = rt::list_len(rt::nk("id"));
    if (rt::get(keys::dirty) < 0.5 || n < 0.5) {
        do_action(cmd);
        return;
    }
    put_text(keys::unsaved_then, cmd);
    put_text(keys::confirm_title, "Unsaved changes");
    put_text(keys::confirm_msg, "The scene has unsaved changes. Discard them?");
    put_text(keys::confirm_act, "unsaved.discard");
    modal_open("confirm");
}

}  // namespace editor
