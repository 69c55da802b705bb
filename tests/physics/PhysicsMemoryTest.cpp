#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMemory.h"

namespace {

class PhysicsMemoryTest : public EngineTest {
protected:
    static SceneObject* Box(const char* name, Vector3 at, Vector3 size) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // Heap requests of the frames: ours through operator new, Bullet's through its allocator.
    static uint64_t Requests(int frames) {
        const uint64_t bulletBefore = PhysicsMemory::Counts().fromSystem;
        AllocationCounter::Scope counting;
        Engine::RunFrames(frames);
        return counting.Allocations() + (PhysicsMemory::Counts().fromSystem - bulletBefore);
    }
};

// Blocks Bullet frees serve its next requests of the same size, aligned as asked; large ones go straight through.
TEST_F(PhysicsMemoryTest, FreedBlocksComeBackAligned) {
    for (size_t size : {8u, 100u, 3000u, 200000u})
        for (int alignment : {16, 64}) {
            void* a = PhysicsMemory::Allocate(size, alignment);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % static_cast<uintptr_t>(alignment), 0u) << size << " " << alignment;
            static_cast<char*>(a)[size - 1] = 1;  // the whole block is there
            PhysicsMemory::Release(a);
        }
    void* first = PhysicsMemory::Allocate(100, 16);
    PhysicsMemory::Release(first);
    const uint64_t before = PhysicsMemory::Counts().fromSystem;
    void* again = PhysicsMemory::Allocate(100, 16);
    EXPECT_EQ(again, first);
    EXPECT_EQ(PhysicsMemory::Counts().fromSystem, before);
    PhysicsMemory::Release(again);

    // Blocks put in hand up front serve that many requests (sizes sharing blocks add up); topping up again to as
    // many makes none.
    PhysicsMemory::KeepInHand({{100, 2}, {90, 1}});
    const uint64_t kept = PhysicsMemory::Counts().fromSystem;
    PhysicsMemory::KeepInHand({{100, 3}});
    EXPECT_EQ(PhysicsMemory::Counts().fromSystem, kept);
    void* held[3];
    for (void*& p : held) p = PhysicsMemory::Allocate(90, 16);
    EXPECT_EQ(PhysicsMemory::Counts().fromSystem, kept);
    for (void* p : held) PhysicsMemory::Release(p);
}

// A ragdoll going limp and back to its animation asks the heap for nothing once it has done it before: its
// bodies switch in place, its joints keep their constraints.
TEST_F(PhysicsMemoryTest, RagdollDeathAllocatesNothing) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> parts;
    Transform* parent = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* o = SceneObject::Create("part", parent);
        if (parent) o->transform()->SetLocalPosition({0, -0.4f, 0.1f});
        else o->transform()->SetPosition({0, 1.5f, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        o->AddComponent<SphereCollider>()->radius = 0.12f;
        if (parent) o->AddComponent<CharacterJoint>()->connectedBody = parent->gameObject()->GetComponent<Rigidbody>();
        parts.push_back(rb);
        parent = o->transform();
    }
    float lowest = 0;
    auto cycle = [&] {
        for (Rigidbody* rb : parts) rb->SetIsKinematic(false);
        uint64_t n = Requests(60);
        lowest = parts[2]->transform()->position().y;
        for (Rigidbody* rb : parts) rb->SetIsKinematic(true);
        parts[0]->transform()->SetPosition({0, 1.5f, 0});
        return n + Requests(5);
    };
    Engine::RunFrames(5);
    cycle();
    EXPECT_EQ(cycle(), 0u);
    EXPECT_LT(lowest, 0.3f);  // it did fall the second time too
}

// Colliders animated under a body (a rider's parts on a vehicle's body) move with it each frame without the body
// being built again, and queries find them where they are now.
TEST_F(PhysicsMemoryTest, ChildMovedAgainstItsBodyIsRefitted) {
    auto* car = Box("car", {0, 1, 0}, {2, 1, 4});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* arm = SceneObject::Create("arm", car->transform());
    arm->AddComponent<SphereCollider>()->radius = 0.2f;
    Collider* armCollider = arm->GetComponent<Collider>();
    auto hitAt = [&](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20) ? hit.collider : nullptr;
    };
    arm->transform()->SetLocalPosition({2, 1, 0});
    Engine::RunFrames(2);
    EXPECT_EQ(hitAt(2), armCollider);
    arm->transform()->SetLocalPosition({2.5f, 1, 0});  // the first refit sizes its scratch
    Engine::Step();
    EXPECT_EQ(hitAt(2.5f), armCollider);
    uint64_t requests = 0;
    for (int i = 0; i < 20; ++i) {
        const float x = 1.5f + 0.05f * static_cast<float>(i);
        arm->transform()->SetLocalPosition({x, 1, 0});
        const uint64_t bulletBefore = PhysicsMemory::Counts().fromSystem;
        {
            AllocationCounter::Scope counting;
            Engine::Step();
            requests += counting.Allocations() + (PhysicsMemory::Counts().fromSystem - bulletBefore);
        }
        EXPECT_EQ(hitAt(x), armCollider) << x;
        EXPECT_EQ(hitAt(x + 0.4f), nullptr) << x;  // not left where it was
    }
    EXPECT_EQ(requests, 0u);
}

// A parked object's colliders (a grenade's, kept for the next throw) enter the world again without asking the
// heap for anything once they have been in it, and queries find them where they came back, not where they were.
TEST_F(PhysicsMemoryTest, CollidersSwitchedOffAndOnAgainAllocateNothing) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* grenade = SceneObject::Create("grenade");
    grenade->transform()->SetPosition({0, 1, 0});
    auto* shell = grenade->AddComponent<SphereCollider>();
    shell->radius = 0.1f;
    auto* fuse = SceneObject::Create("fuse", grenade->transform())->AddComponent<SphereCollider>();
    fuse->radius = 0.3f;
    fuse->isTrigger = true;
    auto found = [&](Vector3 at, Collider* which) {
        Collider* hits[8];
        const int n = Physics::OverlapSphereNonAlloc(at, 0.05f, hits, 8);
        return std::count(hits, hits + n, which) > 0;
    };
    float x = 0;
    auto throwAgain = [&] {
        grenade->SetActive(false);
        Engine::Step();
        x += 2;
        grenade->transform()->SetPosition({x, 1, 0});
        grenade->SetActive(true);
        Engine::Step();
    };
    Engine::Step();
    throwAgain();  // the first time gives what is kept its room
    uint64_t requests = 0;
    for (int i = 0; i < 5; ++i) {
        const uint64_t bulletBefore = PhysicsMemory::Counts().fromSystem;
        {
            AllocationCounter::Scope counting;
            throwAgain();
            requests += counting.Allocations() + (PhysicsMemory::Counts().fromSystem - bulletBefore);
        }
        EXPECT_TRUE(found({x, 1, 0}, shell)) << i;
        EXPECT_TRUE(found({x + 0.25f, 1, 0}, fuse)) << i;
        EXPECT_FALSE(found({x - 2, 1, 0}, shell)) << i;
    }
    EXPECT_EQ(requests, 0u);
}

}  // namespace
