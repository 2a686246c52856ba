// The audio-workstation family until it is built: it knows no "daw_" name yet, so
// every name goes on to the network names.
#include "runtime/builtins.h"

BuiltinFamilyResult builtin_daw_family(const char*, uint64_t, const Value*, uint64_t) {
    return {0, Value::none()};
}
