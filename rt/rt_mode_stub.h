#pragma once
// Stand-ins of the game modes' own functions, kept until each mode lands in modes/
// (its stand-in file goes then). The shell no longer calls them: it calls through the
// mode registry (rt/rt_mode.h), whose empty rows switch the flags as these do.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "rt/value.h"

namespace rt {

// What the stand-ins were asked, in order: the operation's name, then its arguments'
// display texts after single spaces ("brick_hud 0 0 800 600").
struct ModeStubLog {
    std::vector<std::string> calls;
};
ModeStubLog& mode_stub_log();

// One stand-in: its name ("brick") and its on flag's key ("bk_on").
struct ModeStub {
    std::string_view name;
    std::string_view flag;
};
bool mode_stub_on(const ModeStub& mode);
// Notes name + suffix and sets the flag to on (1) or off (0).
void mode_stub_switch(const ModeStub& mode, std::string_view suffix, bool on);
void mode_stub_note(std::string_view op, std::initializer_list<Value> args = {});

}  // namespace rt
