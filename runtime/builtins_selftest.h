#pragma once
// A fixed script of builtin calls whose transcript must be the same on the image and
// on the host ("selftest builtins" over the serial port).
#include <string>

#include "runtime/value.h"

namespace runtime {

// A result with its kind: numbers as display text, strings in single quotes, lists of
// those, none "()", stray values "<stray>".
std::string builtin_result_text(const Value& v);

// Runs the script and writes one line per call to the console.
void builtins_selftest();
// Adds it as "builtins" to the self-tests.
void register_builtins_selftests();

}  // namespace runtime
