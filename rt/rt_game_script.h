#pragma once
// The call that hands a hook to a node's script. Scripts run only in an exported game,
// which puts its runner in place; the editor's own program answers every hook with 0.
#include "rt/value.h"

namespace rt {

using UserScriptFn = Value (*)(const Value& script, const Value& hook, double row, double dt,
                               const Value& arg);

// Runs one hook of a script: the node's `scr`, the hook name ("ready", "update",
// "input", "draw", "trigger", "net" or "hit"), the node's row, the frame time (0 where
// the caller has none) and one further argument.
Value user_script(const Value& script, const Value& hook, double row, double dt, const Value& arg);
// Puts a runner in place; nullptr brings back the answer 0.
void set_user_script(UserScriptFn fn);

}  // namespace rt
