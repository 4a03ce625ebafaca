// The module's allocator in the probed copy (vanticAPI_probed): malloc, calloc, realloc, free and
// every operator new and delete, defined in the library itself and kept local to it by its version
// script, so only the module's own calls come here; the host, the C++ runtime and the test keep
// theirs. Each forwards to the process's allocator (the sanitizer's, in the sanitizer build), after
// counting and, when armed, failing the chosen allocation as that function reports running out:
// a null pointer, or std::bad_alloc from the throwing operator new.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "allocation_probe.h"

namespace {

int64_t counted = 0;
int64_t failAt = 0;
bool armed = false;
bool fired = false;

// True when this allocation is the one to fail.
bool Fails() {
    if (!armed) return false;
    ++counted;
    if (counted != failAt) return false;
    fired = true;
    return true;
}

template <class F>
F *Next(const char *name) {
    // The first definition in the process's global scope: this library's own stay local to it.
    void *symbol = dlsym(RTLD_DEFAULT, name);
    if (!symbol) std::abort();
    return reinterpret_cast<F *>(symbol);
}

using MallocFn = void *(size_t);
using CallocFn = void *(size_t, size_t);
using ReallocFn = void *(void *, size_t);
using FreeFn = void(void *);
using NewFn = void *(size_t);
using AlignedNewFn = void *(size_t, std::align_val_t);
using DeleteFn = void(void *);
using AlignedDeleteFn = void(void *, std::align_val_t);

// Every operator new here allocates with the runtime's own, and every delete releases with its own:
// a block the runtime's compiled code made (a string's buffer) may be released by the module's
// inlined code, and the sanitizer checks that new and delete match.
void *RuntimeNew(size_t size) {
    static NewFn *next = Next<NewFn>("_Znwm");
    return next(size);
}
void *RuntimeNew(size_t size, std::align_val_t align) {
    static AlignedNewFn *next = Next<AlignedNewFn>("_ZnwmSt11align_val_t");
    return next(size, align);
}
void RuntimeDelete(void *p) {
    static DeleteFn *next = Next<DeleteFn>("_ZdlPv");
    next(p);
}
void RuntimeDelete(void *p, std::align_val_t align) {
    static AlignedDeleteFn *next = Next<AlignedDeleteFn>("_ZdlPvSt11align_val_t");
    next(p, align);
}

}  // namespace

extern "C" {

void *malloc(size_t size) {
    static MallocFn *next = Next<MallocFn>("malloc");
    return Fails() ? nullptr : next(size);
}
void *calloc(size_t count, size_t size) {
    static CallocFn *next = Next<CallocFn>("calloc");
    return Fails() ? nullptr : next(count, size);
}
void *realloc(void *p, size_t size) {
    static ReallocFn *next = Next<ReallocFn>("realloc");
    return Fails() ? nullptr : next(p, size);
}
void free(void *p) {
    static FreeFn *next = Next<FreeFn>("free");
    next(p);
}

__attribute__((visibility("default"))) void vanticProbeArm(int64_t at) {
    counted = 0;
    failAt = at;
    fired = false;
    armed = true;
}
__attribute__((visibility("default"))) void vanticProbeDisarm(void) { armed = false; }
__attribute__((visibility("default"))) int64_t vanticProbeCount(void) { return counted; }
__attribute__((visibility("default"))) int32_t vanticProbeFired(void) { return fired ? 1 : 0; }

}  // extern "C"

void *operator new(size_t size) {
    if (Fails()) throw std::bad_alloc();
    return RuntimeNew(size);
}
void *operator new[](size_t size) { return operator new(size); }
void *operator new(size_t size, std::align_val_t align) {
    if (Fails()) throw std::bad_alloc();
    return RuntimeNew(size, align);
}
void *operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
void *operator new(size_t size, const std::nothrow_t &) noexcept {
    if (Fails()) return nullptr;
    return RuntimeNew(size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return operator new(size, std::nothrow); }
void *operator new(size_t size, std::align_val_t align, const std::nothrow_t &) noexcept {
    if (Fails()) return nullptr;
    return RuntimeNew(size, align);
}
void *operator new[](size_t size, std::align_val_t align, const std::nothrow_t &) noexcept {
    return operator new(size, align, std::nothrow);
}
void operator delete(void *p) noexcept { RuntimeDelete(p); }
void operator delete[](void *p) noexcept { RuntimeDelete(p); }
void operator delete(void *p, size_t) noexcept { RuntimeDelete(p); }
void operator delete[](void *p, size_t) noexcept { RuntimeDelete(p); }
void operator delete(void *p, std::align_val_t align) noexcept { RuntimeDelete(p, align); }
void operator delete[](void *p, std::align_val_t align) noexcept { RuntimeDelete(p, align); }
void operator delete(void *p, size_t, std::align_val_t align) noexcept { RuntimeDelete(p, align); }
void operator delete[](void *p, size_t, std::align_val_t align) noexcept { RuntimeDelete(p, align); }
void operator delete(void *p, const std::nothrow_t &) noexcept { RuntimeDelete(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { RuntimeDelete(p); }
void operator delete(void *p, std::align_val_t align, const std::nothrow_t &) noexcept { RuntimeDelete(p, align); }
void operator delete[](void *p, std::align_val_t align, const std::nothrow_t &) noexcept {
    RuntimeDelete(p, align);
}
