#pragma once
// The daw_ builtins: the 76 names through which programs reach the audio workstation.
// They join the runtime's dispatcher when the start-up list calls register_daw_builtins.
#include <cstdint>
#include <string_view>

#include "runtime/builtins.h"

namespace daw {

// Adds the 76 names to the runtime's builtins, and the hook that starts the
// workstation on any other "daw_" call.
void register_daw_builtins();

// The family as the dispatcher asks it: handled for exactly the 76 names. Any name that
// begins with "daw_" first creates the project (on the first such call) and brings the
// transport position up to date.
runtime::BuiltinFamilyResult builtin_daw_family(const char* name, uint64_t len, const runtime::Value* args,
                                                uint64_t count);

// What every "daw_" call does before its own work: the project on the first call (with
// the stored projects entered as templates), then the transport clock.
void daw_call_prelude();

}  // namespace daw
