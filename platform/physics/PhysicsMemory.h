#pragma once
// Bullet's memory: blocks it frees are kept by size and handed back to its next requests, so a world in its
// steady state (pairs forming and breaking, bodies leaving and joining the broadphase, shapes rebuilt) asks the
// system for nothing. Installed before the first Bullet object is made; the kept blocks live as long as the process.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace PhysicsMemory {
void Install();
// What Bullet's allocation calls come to.
void* Allocate(size_t size, int alignment);
void Release(void* block);
// Tops the kept blocks up (while a level loads) so that each listed request, {size, count}, can be served that
// many times without asking the system; requests of sizes that share blocks add up.
void KeepInHand(std::initializer_list<std::pair<size_t, size_t>> requests);

struct Stats {
    uint64_t fromSystem = 0;  // blocks Bullet's requests took from the system
    uint64_t reused = 0;      // requests served with a block Bullet had freed
};
Stats Counts();
}  // namespace PhysicsMemory
