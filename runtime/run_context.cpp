#include "runtime/run_context.h"

#include <utility>

namespace {

RunContext*& current_context() {
    static RunContext boot;
    static RunContext* current = &boot;
    return current;
}

void carry(RunContext& from, RunContext& to) {
    to.input = std::move(from.input);
    from.input = InputState{};
    to.rand_state = from.rand_state;
}

}  // namespace

RunContext& run_context() { return *current_context(); }

RunContextScope::RunContextScope(RunContext& inner) : inner_(inner), outer_(run_context()) {
    inner_.depth = outer_.depth + 1;
    carry(outer_, inner_);
    current_context() = &inner_;
}

RunContextScope::~RunContextScope() {
    carry(inner_, outer_);
    current_context() = &outer_;
}
