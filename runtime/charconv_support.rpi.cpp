// The image links libstdc++'s floating-point to_chars/from_chars (the same code as on
// the host, so number text is identical on both). Those members reference the C++
// unwinder, a mutex and stderr on error paths that never run here: the image has no
// exceptions and one core. These stand-ins make the link whole and stop the system if
// one is ever reached.
#include <cstdint>

#include "kernel/console.h"

using namespace kernel;

namespace {
[[noreturn]] void unreachable_support(const char* what) { kernel_panic(what); }
}  // namespace

extern "C" {
void* stderr = nullptr;

void __assert_fail(const char*, const char*, unsigned, const char*) {
    unreachable_support("library assertion failed");
}
int pthread_mutex_lock(void*) { return 0; }
int pthread_mutex_unlock(void*) { return 0; }

// The unwinder: reached only by a throw, and nothing on the image throws.
void _Unwind_SetGR() { unreachable_support("unwinder called"); }
void _Unwind_SetIP() { unreachable_support("unwinder called"); }
void _Unwind_GetRegionStart() { unreachable_support("unwinder called"); }
void _Unwind_GetDataRelBase() { unreachable_support("unwinder called"); }
void _Unwind_GetTextRelBase() { unreachable_support("unwinder called"); }
void _Unwind_GetLanguageSpecificData() { unreachable_support("unwinder called"); }
void _Unwind_GetIPInfo() { unreachable_support("unwinder called"); }
void _Unwind_DeleteException() { unreachable_support("unwinder called"); }
void _Unwind_RaiseException() { unreachable_support("unwinder called"); }
void _Unwind_Resume() { unreachable_support("unwinder called"); }
void _Unwind_Resume_or_Rethrow() { unreachable_support("unwinder called"); }
}
