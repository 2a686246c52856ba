#include "runtime/builtins.h"

// The window, drawing, input, file and system family answers here once it is built;
// until then every name goes on to the next family.
BuiltinFamilyResult builtin_gfx_family(const char*, uint64_t, const Value*, uint64_t) {
    return {0, Value::none()};
}
