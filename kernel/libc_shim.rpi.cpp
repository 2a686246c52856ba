// What the C and C++ libraries expect of an operating system, on bare metal:
// allocation on the kernel heap, library error paths that panic, and the
// fortify entry points Debian-built static libraries reference.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "kernel/console.h"
#include "kernel/heap.h"

using namespace kernel;

extern "C" {

void* malloc(size_t n) { return heap_alloc(n); }
void free(void* p) { heap_free(p); }
void* calloc(size_t n, size_t size) {
    // Without this check 2^61 items of 16 bytes would wrap to a size of 0 and yield a tiny block.
    // Testing size first avoids dividing by zero.
    if (size && n > SIZE_MAX / size) return nullptr;
    void* p = heap_alloc(n * size);
    if (p) memset(p, 0, n * size);
    return p;
}
// Stays in place while the block's usable size suffices, so shrinking never moves or frees
// anything. A 20-byte request sits in the 32-byte class with 24 usable bytes: growing to 24
// returns the same pointer, growing to 25 copies those 24 bytes to a new block. When no memory is
// left the old block stays valid and still belongs to the caller.
void* realloc(void* p, size_t n) {
    if (!p) return heap_alloc(n);
    size_t old = heap_block_size(p);
    if (n <= old) return p;
    void* q = heap_alloc(n);
    if (!q) return nullptr;
    memcpy(q, p, old);
    heap_free(p);
    return q;
}
void* aligned_alloc(size_t align, size_t n) {
    // Blocks are 8-byte aligned; larger alignments take a frame run (page aligned + 8).
    if (align <= 8) return heap_alloc(n);
    return nullptr;
}

void abort() { kernel_panic("abort"); }

uintptr_t __stack_chk_guard = 0x595e9fbd94fda766ull;
void __stack_chk_fail() { kernel_panic("stack smashing detected"); }
void __chk_fail() { kernel_panic("buffer overflow detected"); }

// In this and the other checked calls dn is the destination's size as the compiler knew it. When
// it knew none it passes the largest size_t, and the check then passes.
void* __memcpy_chk(void* d, const void* s, size_t n, size_t dn) {
    if (n > dn) __chk_fail();
    return memcpy(d, s, n);
}
void* __memmove_chk(void* d, const void* s, size_t n, size_t dn) {
    if (n > dn) __chk_fail();
    return memmove(d, s, n);
}
void* __memset_chk(void* d, int c, size_t n, size_t dn) {
    if (n > dn) __chk_fail();
    return memset(d, c, n);
}
char* __strcpy_chk(char* d, const char* s, size_t dn) {
    // The extra byte is the terminator: "abc" needs a destination of 4.
    if (strlen(s) + 1 > dn) __chk_fail();
    return strcpy(d, s);
}
char* __strcat_chk(char* d, const char* s, size_t dn) {
    if (strlen(d) + strlen(s) + 1 > dn) __chk_fail();
    return strcat(d, s);
}
char* __strncpy_chk(char* d, const char* s, size_t n, size_t dn) {
    if (n > dn) __chk_fail();
    return strncpy(d, s, n);
}
int __vsnprintf_chk(char* s, size_t n, int, size_t sn, const char* fmt, va_list ap) {
    // Compares the capacity the caller claims with the real one, before formatting; the length of
    // the output plays no part.
    if (n > sn) __chk_fail();
    return vsnprintf(s, n, fmt, ap);
}
int __snprintf_chk(char* s, size_t n, int flag, size_t sn, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = __vsnprintf_chk(s, n, flag, sn, fmt, ap);
    va_end(ap);
    return r;
}
int __vsprintf_chk(char* s, int, size_t sn, const char* fmt, va_list ap) {
    // The caller gave no capacity, so the known destination size bounds the output, and longer
    // text is cut.
    return vsnprintf(s, sn, fmt, ap);
}
int __sprintf_chk(char* s, int flag, size_t sn, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = __vsprintf_chk(s, flag, sn, fmt, ap);
    va_end(ap);
    return r;
}

void* __dso_handle = nullptr;
// Handlers are dropped while success is reported, so destructors of static objects do not run.
int atexit(void (*)()) { return 0; }  // the kernel never exits
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void __cxa_pure_virtual() { kernel_panic("pure virtual call"); }

extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
// Calls the static constructors in the order the linker placed them. kernel_entry runs this after
// clearing .bss, which would otherwise wipe what they built, and before kernel_init, so a
// constructor cannot count on a kernel that is up.
void run_init_array() {
    for (auto* f = __init_array_start; f < __init_array_end; f++) (*f)();
}

}  // extern "C"

namespace std {
// The library calls the functions below where it would throw and does not expect them to return,
// so each ends in a panic.
[[noreturn]] static void library_panic(const char* what) { kernel_panic(what); }
void __throw_bad_alloc() { kernel_panic("out of memory (heap allocator exhausted)"); }
void __throw_bad_array_new_length() { library_panic("bad array new length"); }
void __throw_length_error(const char* s) { library_panic(s); }
void __throw_out_of_range(const char* s) { library_panic(s); }
// Passes on the format text as it stands; its arguments are not filled in.
void __throw_out_of_range_fmt(const char* s, ...) { library_panic(s); }
void __throw_logic_error(const char* s) { library_panic(s); }
void __throw_invalid_argument(const char* s) { library_panic(s); }
void __throw_bad_function_call() { library_panic("bad function call"); }
void __throw_bad_optional_access() { library_panic("bad optional access"); }
void __throw_runtime_error(const char* s) { library_panic(s); }
void __throw_overflow_error(const char* s) { library_panic(s); }
void __throw_range_error(const char* s) { library_panic(s); }
void __throw_system_error(int) { library_panic("system error"); }
}  // namespace std

static void* checked_new(size_t n) {
    // A zero-size new must still give a non-null pointer, so it asks for one byte.
    void* p = heap_alloc(n ? n : 1);
    if (!p) kernel_panic("out of memory (heap allocator exhausted)");
    return p;
}
void* operator new(size_t n) { return checked_new(n); }
void* operator new[](size_t n) { return checked_new(n); }
// The nothrow forms hand nullptr to the caller where the plain ones panic.
void* operator new(size_t n, const std::nothrow_t&) noexcept { return heap_alloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return heap_alloc(n ? n : 1); }
void operator delete(void* p) noexcept { heap_free(p); }
void operator delete[](void* p) noexcept { heap_free(p); }
// The size is not needed: the heap frees from the pointer alone.
void operator delete(void* p, size_t) noexcept { heap_free(p); }
void operator delete[](void* p, size_t) noexcept { heap_free(p); }
