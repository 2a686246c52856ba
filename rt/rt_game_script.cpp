/*
 * Keeps a single runner pointer that set_user_script replaces and user_script calls through,
 * answering number 0 while the pointer is null.
 */
#include "rt/rt_game_script.h"

using namespace runtime;

namespace rt {

namespace {

UserScriptFn& runner() {
    static UserScriptFn fn = nullptr;
    return fn;
}

}  // namespace

Value user_script(const Value& script, const Value& hook, double row, double dt, const Value& arg) {
    UserScriptFn fn = runner();
    return fn ? fn(script, hook, row, dt, arg) : Value::number(0);
}

void set_user_script(UserScriptFn fn) { runner() = fn; }

}  // namespace rt
