// Islands among a crowd of static colliders and kinematic bodies: only bodies the solver moves form islands,
// yet what touches them still wakes them, a body turning dynamic joins them, and a pile sleeps and wakes as one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
class IslandTest : public EngineTest {
protected:
    static BoxCollider* Box(const char* name, Vector3 at, Vector3 size) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    static Rigidbody* Body(const char* name, Vector3 at, bool kinematic) {
        auto* rb = Box(name, at, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    static bool AllAsleep(const std::vector<Rigidbody*>& bodies) {
        for (Rigidbody* rb : bodies)
            if (!rb->IsSleeping()) return false;
        return true;
    }
};
}  // namespace

TEST_F(IslandTest, OnlyMovingBodiesFormIslandsYetWhatTouchesThemStillWakesThem) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    // Far off, interleaved with the pile in the world's list: statics and kinematic bodies the islands skip.
    std::vector<Rigidbody*> idle;
    for (int i = 0; i < 12; ++i) {
        Box("wall", {20.0f + 2 * i, 0.5f, 15}, {1, 1, 1});
        idle.push_back(Body("idle", {20.0f + 2 * i, 0.5f, -15}, true));
    }
    std::vector<Rigidbody*> pile;
    for (int i = 0; i < 3; ++i) {
        pile.push_back(Body("pile", {0, 0.5f + 1.02f * i, 0}, false));
        Box("wall", {-20.0f, 0.5f, 2.0f * i}, {1, 1, 1});
    }
    Rigidbody* pusher = Body("pusher", {-3, 0.5f, 0}, true);
    Rigidbody* dropped = Body("dropped", {0, 6, 0}, true);

    int frames = 0;
    while (!AllAsleep(pile) && frames < 600) Engine::RunFrames(1), ++frames;
    ASSERT_TRUE(AllAsleep(pile)) << "the pile came to rest together";
    const float restTop = pile.back()->transform()->position().y;
    EXPECT_NEAR(restTop, 2.5f, 0.1f);
    EXPECT_NEAR(dropped->transform()->position().y, 6, 1e-6f) << "a kinematic body stays where it is put";

    // A kinematic body walked into the pile's foot wakes the pile: its bodies move, the top one with the rest.
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->SetPosition({-3 + 0.05f * i, 0.5f, 0});
        Engine::RunFrames(1);
    }
    EXPECT_GT(pile[0]->transform()->position().x, 0.2f) << "pushed along";
    EXPECT_FALSE(AllAsleep(pile));

    // Taken away, the pile settles again; a kinematic body let go above it falls onto it and wakes it.
    pusher->transform()->SetPosition({-10, 0.5f, 0});
    frames = 0;
    while (!AllAsleep(pile) && frames < 900) Engine::RunFrames(1), ++frames;
    ASSERT_TRUE(AllAsleep(pile));
    const Vector3 settledTop = pile.back()->transform()->position();
    dropped->transform()->SetPosition({settledTop.x, settledTop.y + 3, settledTop.z});
    dropped->SetIsKinematic(false);
    bool woke = false;
    for (int i = 0; i < 120; ++i) {
        Engine::RunFrames(1);
        woke = woke || !pile.back()->IsSleeping();
    }
    EXPECT_TRUE(woke) << "the landing woke the body it landed on";
    EXPECT_NEAR(dropped->transform()->position().y, settledTop.y + 1, 0.15f) << "resting on the pile";
    pile.push_back(dropped);

    // Statics and kinematic bodies leaving the world change its list; the pile rests on, in one island.
    for (size_t i = 0; i < idle.size(); i += 2) Destroy(idle[i]->gameObject());
    frames = 0;
    while (!AllAsleep(pile) && frames < 900) Engine::RunFrames(1), ++frames;
    EXPECT_TRUE(AllAsleep(pile));
    EXPECT_NEAR(pile.back()->transform()->position().y, settledTop.y + 1, 0.15f);
}
