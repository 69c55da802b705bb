#include "platform/physics/PhysicsMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {
// Every block carries a header in front: a mark, its size class (-1 for blocks too large or too strictly aligned
// to keep) and, just before the block, the pointer malloc gave, where Bullet's own allocator keeps it too.
struct Header {
    int32_t sizeClass;
    uint32_t mark;
    void* raw;
};
constexpr uint32_t kMark = 0x9d1f4a37u;
static_assert(sizeof(Header) == 16, "the header keeps blocks 16-aligned");
constexpr size_t kHeader = sizeof(Header);
constexpr size_t kSmallest = 32;  // class 0; each class doubles
constexpr int kClasses = 12;      // up to 64 KB with the header

struct FreeBlock {
    FreeBlock* next;
};

std::mutex s_lock;
FreeBlock* s_free[kClasses] = {};
size_t s_freeCount[kClasses] = {};
PhysicsMemory::Stats s_stats;

int ClassFor(size_t total) {
    size_t size = kSmallest;
    for (int c = 0; c < kClasses; ++c, size <<= 1)
        if (total <= size) return c;
    return -1;
}

void* AllocateBlock(size_t size, int alignment) {
    const size_t total = size + kHeader;
    const int sizeClass = alignment <= 16 ? ClassFor(total) : -1;
    if (sizeClass < 0) {
        const size_t align = alignment > 16 ? static_cast<size_t>(alignment) : 16;
        void* raw = std::malloc(total + align);
        if (!raw) return nullptr;
        auto at = (reinterpret_cast<uintptr_t>(raw) + kHeader + align - 1) & ~(uintptr_t(align) - 1);
        auto* h = reinterpret_cast<Header*>(at - kHeader);
        h->sizeClass = -1;
        h->mark = kMark;
        h->raw = raw;
        std::lock_guard<std::mutex> hold(s_lock);
        ++s_stats.fromSystem;
        return reinterpret_cast<void*>(at);
    }
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (FreeBlock* f = s_free[sizeClass]) {
            s_free[sizeClass] = f->next;
            --s_freeCount[sizeClass];
            block = f;
            ++s_stats.reused;
        } else {
            ++s_stats.fromSystem;
        }
    }
    if (!block) block = std::malloc(kSmallest << sizeClass);  // malloc's blocks are 16-aligned
    if (!block) return nullptr;
    auto* h = static_cast<Header*>(block);
    h->sizeClass = sizeClass;
    h->mark = kMark;
    h->raw = block;
    return static_cast<char*>(block) + kHeader;
}

void ReleaseBlock(void* p) {
    if (!p) return;
    auto* h = reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
    // Not one of ours (Bullet's allocator gave it before this one was installed): freed as that one would.
    if (h->mark != kMark || h->sizeClass < 0 || h->sizeClass >= kClasses) {
        std::free(h->raw);
        return;
    }
    const int sizeClass = h->sizeClass;  // the link written next takes the header's place
    auto* f = reinterpret_cast<FreeBlock*>(h);
    std::lock_guard<std::mutex> hold(s_lock);
    f->next = s_free[sizeClass];
    s_free[sizeClass] = f;
    ++s_freeCount[sizeClass];
}
}  // namespace

namespace PhysicsMemory {
void Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&AllocateBlock, &ReleaseBlock);
        return true;
    }();
    (void)installed;
}

void* Allocate(size_t size, int alignment) { return AllocateBlock(size, alignment); }

void KeepInHand(std::initializer_list<std::pair<size_t, size_t>> requests) {
    size_t wanted[kClasses] = {};
    for (const auto& [size, count] : requests)
        if (const int sizeClass = ClassFor(size + kHeader); sizeClass >= 0) wanted[sizeClass] += count;
    std::lock_guard<std::mutex> hold(s_lock);
    for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass)
        while (s_freeCount[sizeClass] < wanted[sizeClass]) {
            auto* f = static_cast<FreeBlock*>(std::malloc(kSmallest << sizeClass));
            if (!f) return;
            ++s_stats.fromSystem;
            f->next = s_free[sizeClass];
            s_free[sizeClass] = f;
            ++s_freeCount[sizeClass];
        }
}
void Release(void* block) { ReleaseBlock(block); }

Stats Counts() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_stats;
}
}  // namespace PhysicsMemory
