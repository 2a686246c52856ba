// Running Vesk programs: find the entry of a path in the file table of the image,
// compile it, and run "__main__" in a fresh run context, the caller's current again afterwards.
// Failures come back as texts; nothing here prints.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/ir.h"

namespace lang {

struct RunRequest {
    std::string folder;  // the run's current folder; empty for none
    std::vector<std::string> args;
    const IrProgram* program = nullptr;
    std::optional<std::string>* error = nullptr;
    // Bounds for runs of untrusted source (see Interpreter): no step limit by default;
    // the heap limit (kernel-heap bytes in use) is never above run_heap_limit().
    uint64_t step_limit = 0;
    uint64_t heap_limit = 0;
    bool (*builtin_allowed)(std::string_view) = nullptr;
    bool walk_ir = false;  // tests: run the IR as it is, not its execution form
    bool interruptible = false;  // Ctrl-C ends it with "interrupted" (console runs)
};

std::optional<std::string> run_path(std::string_view path, const std::vector<std::string>& args);
// The file run_path would start for the path: the file itself, or a folder's project
// entry or main; none when it finds no program there.
std::optional<std::string> run_entry(std::string_view path);
std::optional<std::string> run_source(std::string_view source);
void run_main(const RunRequest& request);

// The program that `vesk demo` runs.
std::string_view demo_source();

}  // namespace lang
