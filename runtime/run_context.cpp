/*
 * Switches the active run context and lends input and the random state to nested runs. Scopes must
 * end in reverse order, since each restores the context it found.
 */
#include "runtime/run_context.h"

#include <utility>

#include "kernel/frames.h"
#include "kernel/heap.h"

using namespace kernel;

namespace runtime {

namespace {

void carry(RunContext& from, RunContext& to) {
    to.input = std::move(from.input);
    from.input = InputState{};
    to.rand_state = from.rand_state;
}

}  // namespace

constinit RunContext* current_run_context = nullptr;

RunContext& boot_run_context() {
    static RunContext boot;
    if (!current_run_context) current_run_context = &boot;
    return boot;
}

RunContextScope::RunContextScope(RunContext& inner) : inner_(inner), outer_(run_context()) {
    inner_.depth = outer_.depth + 1;
    carry(outer_, inner_);
    current_run_context = &inner_;
    // The active store has just changed, so the write count must move even though no entry was
    // written.
    state_count_write();
}

RunContextScope::~RunContextScope() {
    carry(inner_, outer_);
    current_run_context = &outer_;
    state_count_write();
}

uint64_t run_heap_limit() {
    uint64_t free = frame_free_kib() * 1024;
    // With 20 MiB in use and 100 MiB free, the limit is 95 MiB.
    uint64_t limit = heap_bytes_in_use() + (free - free / 4);
    uint64_t outer = run_context().heap_limit;
    return outer != 0 && outer < limit ? outer : limit;
}

}  // namespace runtime
