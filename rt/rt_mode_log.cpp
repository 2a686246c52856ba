/*
 * Mode calls become text lines in one process-wide log, while a mode's on state lives in the store
 * under its flag key; a switch writes its log line first and then the flag.
 */
#include "rt/rt_mode_stub.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

ModeStubLog& mode_stub_log() {
    static ModeStubLog log;
    return log;
}

void mode_stub_note(std::string_view op, std::initializer_list<Value> args) {
    std::string line(op);
    for (const Value& a : args) {
        line += ' ';
        display(line, a);
    }
    mode_stub_log().calls.push_back(std::move(line));
}

bool mode_stub_on(const ModeStub& mode) { return get(mode.flag, 0) > 0.5; }

void mode_stub_switch(const ModeStub& mode, std::string_view suffix, bool on) {
    mode_stub_note(std::string(mode.name) + std::string(suffix));
    put(mode.flag, on ? 1.0 : 0.0);
}

}  // namespace rt
