#pragma once
// What one program run owns: its state store and globals, arguments, window, input,
// current folder, random generator and depth. The console and the editor work in the
// boot context; the program runner makes a fresh context for each run and makes it
// current for the run's length, so a nested run swaps all of it at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "runtime/state_store.h"
#include "runtime/window.h"

namespace runtime {

// The seed of `rand`: never reseeded, so every boot draws the same sequence.
constexpr uint64_t kRandSeed = 0x9e3779b97f4a7c15;

constexpr size_t kJoinSlots = 512;

// A join of a text and a number that a run made: it holds the text, so no other string
// can take the text's place while the entry lives.
struct JoinMemo {
    Value text;
    uint64_t number = 0;  // the number's word
    bool text_first = false;
    Value joined;
};

struct RunContext {
    StateStore store;
    GlobalTable globals;
    std::vector<std::string> args;  // what get_args reports
    gfx::WindowCanvas window;            // no window until the run opens one
    uint8_t pointer_dot = 0;        // set by os_cursor "dot"
    std::optional<std::string> folder;  // current folder; none outside a program
    uint64_t depth = 0;                 // program runs in progress; Ctrl+Q needs one
    // The heap budget: value allocations that would take the kernel heap's use past
    // heap_limit are refused (0: none; the heap's own exhaustion then stops the system).
    // A refusal sets out_of_memory and the run ends with that error.
    uint64_t heap_limit = 0;
    bool out_of_memory = false;
    // Whether a file builtin has said that no card is mounted: once a run is enough.
    bool no_card_said = false;
    // Typed input and the rand sequence belong to the whole boot: a nested run takes
    // them over where its caller stands and hands them back as it leaves them.
    InputState input;
    uint64_t rand_state = kRandSeed;
    // Recent joins of a text and a number in a program run (keys built in a loop):
    // strings never change, so the same text joined with the same number again hands
    // out the same string. kJoinSlots of them, made at the run's first such join: a
    // context that never joins (the boot's, a run that only prints) never fills 16 KB
    // of slots.
    std::unique_ptr<JoinMemo[]> joins;
};

// The context of the code running now: the boot's own until a run's scope begins.
// Read on every allocation and store access, so the pointer is read in place; it is
// null only before the boot context first exists.
extern constinit RunContext* current_run_context;
RunContext& boot_run_context();
inline RunContext& run_context() {
    RunContext* c = current_run_context;
    return c ? *c : boot_run_context();
}

// The heap limit for a new run: what is in use now plus three quarters of the free
// memory, so the system keeps the rest for itself; never above the caller's limit.
uint64_t run_heap_limit();

// Makes `inner` current for the scope's length, one level deeper than the current
// context, carrying input and the random state in and back out.
class RunContextScope {
public:
    explicit RunContextScope(RunContext& inner);
    ~RunContextScope();
    RunContextScope(const RunContextScope&) = delete;
    RunContextScope& operator=(const RunContextScope&) = delete;

private:
    RunContext& inner_;
    RunContext& outer_;
};

}  // namespace runtime
