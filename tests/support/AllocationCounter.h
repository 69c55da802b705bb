#pragma once
// Counts heap allocations, for the tests and benchmarks that promise none. Include it in exactly one source
// file of a binary: it replaces the global allocation functions (a second inclusion fails to link).
//
// By default it counts operator new (which also serves coroutine frames and the standard containers); a
// binary built without a sanitizer may define RIDGELINE_COUNT_EVERY_MALLOC before including it to count every
// malloc-family call instead (Bullet, Recast and C code included). Either way only while armed, and the
// busiest call stacks can be kept (TraceSites) and printed (addresses for addr2line -f -C -e <binary>).
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace AllocationCounter {
namespace detail {
inline std::atomic<bool> armed{false};
inline std::atomic<unsigned long long> count{0};
inline bool tracing = false;
inline thread_local bool inHook = false;

constexpr int kDepth = 10;
struct Site {
    void* frames[kDepth];
    int depth;
    unsigned long long count;
};
constexpr int kMaxSites = 512;
inline Site sites[kMaxSites];
inline int siteCount = 0;

inline void Note() {
    if (!armed.load(std::memory_order_relaxed)) return;
    count.fetch_add(1, std::memory_order_relaxed);
    if (!tracing || inHook) return;
    inHook = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2) - 2;  // without Note and the allocation function
    if (n > 0) {
        void** f = frames + 2;
        int i = 0;
        for (; i < siteCount; ++i)
            if (sites[i].depth == n && std::memcmp(sites[i].frames, f, sizeof(void*) * static_cast<size_t>(n)) == 0) break;
        if (i < siteCount) {
            ++sites[i].count;
        } else if (siteCount < kMaxSites) {
            std::memcpy(sites[i].frames, f, sizeof(void*) * static_cast<size_t>(n));
            sites[i].depth = n;
            sites[i].count = 1;
            ++siteCount;
        }
    }
    inHook = false;
}
}  // namespace detail

// Allocations counted so far, over every armed stretch.
inline unsigned long long Count() { return detail::count.load(std::memory_order_relaxed); }
inline void Arm(bool on) { detail::armed.store(on, std::memory_order_relaxed); }

// Counts what happens in its lifetime (arming the counter and putting it back as it was).
class Scope {
public:
    Scope() : _wasArmed(detail::armed.load(std::memory_order_relaxed)), _start(Count()) { Arm(true); }
    ~Scope() { Arm(_wasArmed); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    unsigned long long Allocations() const { return Count() - _start; }

private:
    bool _wasArmed;
    unsigned long long _start;
};

// Keeps the call stack of every counted allocation from now on (the stack walker is loaded here first, so
// that loading it is not counted).
inline void TraceSites(bool on) {
    void* warm[4];
    backtrace(warm, 4);
    detail::tracing = on;
}

// The busiest call stacks kept since the last print, to standard error; then forgets them.
inline void PrintSites(const char* what, int frames, int most = 40) {
    using detail::Site;
    std::sort(detail::sites, detail::sites + detail::siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    std::fprintf(stderr, "== allocation sites: %s (%d frames)\n", what, frames);
    for (int i = 0; i < std::min(detail::siteCount, most); ++i) {
        std::fprintf(stderr, "-- %llu\n", detail::sites[i].count);
        backtrace_symbols_fd(detail::sites[i].frames, detail::sites[i].depth, 2);
    }
    detail::siteCount = 0;
}
}  // namespace AllocationCounter

#ifdef RIDGELINE_COUNT_EVERY_MALLOC
#if defined(__SANITIZE_ADDRESS__)
#error "counting every malloc needs a build without AddressSanitizer (it owns malloc there)"
#endif
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);
extern "C" {
void* malloc(size_t n) {
    AllocationCounter::detail::Note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    AllocationCounter::detail::Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    AllocationCounter::detail::Note();
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    AllocationCounter::detail::Note();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    AllocationCounter::detail::Note();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    AllocationCounter::detail::Note();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#else
// GCC at -O3 pairs gtest's inlined allocations with these replacements and reports a false mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    AllocationCounter::detail::Note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    AllocationCounter::detail::Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
