#include <gtest/gtest.h>
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/store/Preferences.h"

namespace {

// Floor slabs whose top faces sit at y = 0.
NavBox Slab(float xMin, float xMax, float zMin, float zMax) {
    return {{(xMin + xMax) * 0.5f, -0.5f, (zMin + zMax) * 0.5f}, {xMax - xMin, 1, zMax - zMin}, Quaternion::identity()};
}

NavBakeSettings SmallAgent() {
    NavBakeSettings s;
    s.agentRadius = 0.3f;
    return s;
}

class NavigationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }

    NavAgent* MakeAgent(Vector3 at) {
        auto* o = SceneObject::Create("agent");
        o->transform()->SetPosition(at);
        auto* a = o->AddComponent<NavAgent>();
        a->speed = 4;
        a->acceleration = 10;
        return a;
    }
};

TEST_F(NavigationTest, CorridorWithCornerArrivesAndRemainingFallsBelowAMillimetre) {
    // An L: east along z = 0, then north along x = 9.
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 10, -1, 1), Slab(8, 10, -1, 10)}, SmallAgent()));
    NavAgent* agent = MakeAgent({1, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    EXPECT_FALSE(agent->pathPending());
    // Going round the corner is longer than the straight line.
    const float straight = Vector3::Distance({1, 0, 0}, {9, 0, 9});
    EXPECT_GT(agent->remainingDistance(), straight + 0.5f);
    EXPECT_GE(agent->pathCorners().size(), 3u);

    // Valid while stopped: the value does not depend on movement.
    agent->SetIsStopped(true);
    Engine::RunFrames(10);
    EXPECT_NEAR(agent->transform()->position().x, 1, 1e-4);
    EXPECT_GT(agent->remainingDistance(), straight + 0.5f);
    const float stoppedRemaining = agent->remainingDistance();
    // Dropped and asked again while it stands: the same distance comes back, not the dropped path's zero.
    agent->ResetPath();
    EXPECT_EQ(agent->remainingDistance(), 0);
    ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
    EXPECT_FLOAT_EQ(agent->remainingDistance(), stoppedRemaining);
    Engine::RunFrames(2);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), stoppedRemaining);
    // Moved by the game while it stands: measured from where it now is.
    agent->transform()->SetPosition({3, 0, 0});
    Engine::RunFrames(2);
    EXPECT_NEAR(agent->remainingDistance(), stoppedRemaining - 2, 0.1f);
    agent->transform()->SetPosition({1, 0, 0});
    Engine::RunFrames(2);
    EXPECT_NEAR(agent->remainingDistance(), stoppedRemaining, 1e-3f);
    agent->SetIsStopped(false);

    float maxSpeed = 0;
    bool arrived = Engine::RunUntil(
        [&] {
            maxSpeed = std::max(maxSpeed, agent->velocity().magnitude());
            return agent->remainingDistance() < 0.001f;
        },
        600);
    ASSERT_TRUE(arrived);
    EXPECT_LE(maxSpeed, agent->speed + 1e-4f);
    Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 9, 1e-3);
    EXPECT_NEAR(p.z, 9, 1e-3);
    EXPECT_NEAR(p.y, 0, 0.05);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    // Rotation follows the last leg (north).
    EXPECT_LT(Vector3::Angle(agent->transform()->forward(), Vector3::forward()), 5.0f);
    Engine::RunFrames(5);
    EXPECT_LT(agent->remainingDistance(), 0.001f);
}

TEST_F(NavigationTest, RotationOffLeavesTheTransformTurnedAsItWas) {
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 10, -2, 2)}, SmallAgent()));
    NavAgent* agent = MakeAgent({1, 0, 0});
    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Engine::RunFrames(30);
    EXPECT_GT(agent->transform()->position().x, 1.5f);
    EXPECT_EQ(agent->transform()->rotation(), Quaternion::identity());
}

TEST_F(NavigationTest, OffMeshLinkStopsTheAgentUntilCompleted) {
    NavMesh::AddOffMeshLink({4.5f, 0, 0}, {7.5f, 0, 0}, true);
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 5, -2, 2), Slab(7, 12, -2, 2)}, SmallAgent()));
    NavAgent* agent = MakeAgent({1, 0, 0});
    ASSERT_TRUE(agent->SetDestination({11, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);

    ASSERT_TRUE(Engine::RunUntil([&] { return agent->isOnOffMeshLink(); }, 300));
    OffMeshLinkData link = agent->currentOffMeshLinkData();
    EXPECT_TRUE(link.valid);
    EXPECT_NEAR(link.startPos.x, 4.5f, 0.05f);
    EXPECT_NEAR(link.endPos.x, 7.5f, 0.15f);  // snapped onto the mesh
    Vector3 at = agent->transform()->position();
    EXPECT_NEAR(at.x, 4.5f, 0.05f);

    // It waits for the game.
    Engine::RunFrames(60);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_EQ(agent->transform()->position(), at);
    EXPECT_GT(agent->remainingDistance(), 6.0f);

    // The game carries the character across, then hands it back.
    for (int i = 0; i < 30; ++i) {
        Transform* t = agent->transform();
        t->SetPosition(Vector3::MoveTowards(t->position(), link.endPos, 0.2f));
        Engine::Step();
        EXPECT_TRUE(agent->isOnOffMeshLink());
    }
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    ASSERT_TRUE(Engine::RunUntil([&] { return agent->remainingDistance() < 0.001f; }, 300));
    EXPECT_NEAR(agent->transform()->position().x, 11, 1e-3);
}

TEST_F(NavigationTest, QueriesAndBadInput) {
    // No mesh yet.
    NavAgent* agent = MakeAgent({1, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    NavHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 0}, hit, 1));

    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 5, -2, 2), Slab(7, 12, -2, 2)}, SmallAgent()));
    EXPECT_TRUE(agent->isOnNavMesh());

    struct Case {
        Vector3 point;
        float radius;
        bool found;
    } cases[] = {
        {{3, 1, 0}, 1.5f, true},    // above the floor
        {{3, 1, 0}, 0.5f, false},   // too high for the radius
        {{6, 0, 0}, 1.0f, false},   // in the gap, the eroded edge is about 1.5 away
        {{6, 0, 0}, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.radius), c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0, 0.05f);
            EXPECT_LE(hit.distance, c.radius);
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        }
    }

    // No link: the far platform is out of reach, the path ends at the gap.
    NavPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 0}, {11, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 5);
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 0}, {4, 0, 1}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);

    // The mesh edge blocks a ray into the gap.
    EXPECT_TRUE(NavMesh::Raycast({1, 0, 0}, {6, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, 4.5f, 0.25f);
    EXPECT_FALSE(NavMesh::Raycast({1, 0, 0}, {4, 0, 1}, hit));

    // A destination far from any mesh is refused and drops the old path.
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    EXPECT_FALSE(agent->SetDestination({50, 0, 50}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent->hasPath());

    // Warp places on the mesh, or refuses.
    EXPECT_TRUE(agent->Warp({9, 0.5f, 1}));
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.05f);
    EXPECT_FALSE(agent->Warp({50, 0, 50}));

    // A disabled agent is off the mesh and takes no destination.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({10, 0, 0}));

    // Nothing walkable: logged, no mesh.
    LogCapture capture;
    EXPECT_FALSE(NavMesh::Bake({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5}));
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NavMesh bake"));
}

TEST_F(NavigationTest, MovedTransformIsFollowedAndStoppingDistanceHolds) {
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 20, -2, 2)}, SmallAgent()));
    NavAgent* agent = MakeAgent({1, 0, 0});
    agent->stoppingDistance = 2;
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    Engine::RunFrames(300);
    EXPECT_NEAR(agent->remainingDistance(), 2, 0.3f);
    EXPECT_LT(agent->velocity().magnitude(), 1e-3f);

    // The game moves the character; the agent plans from there.
    agent->transform()->SetPosition({5, 0, 0});
    agent->stoppingDistance = 0;
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    EXPECT_NEAR(agent->remainingDistance(), 2, 1e-3f);
    ASSERT_TRUE(Engine::RunUntil([&] { return agent->remainingDistance() < 0.001f; }, 300));
    EXPECT_NEAR(agent->transform()->position().x, 3, 1e-3);
}

// A crowd standing in cover is not stepped while nothing moves it: each thing that should set one going again
// must, and an agent leaving the list leaves the others stepping as before.
TEST_F(NavigationTest, AgentsAtRestWakeForANewPlanAStartAReBakeAndLeaveTheListWhenDestroyed) {
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 20, -4, 4)}, SmallAgent()));
    NavAgent* stopped = MakeAgent({1, 0, -2});
    NavAgent* idle = MakeAgent({1, 0, 0});
    NavAgent* gone = MakeAgent({1, 0, 2});
    ASSERT_TRUE(stopped->SetDestination({10, 0, -2}));
    stopped->SetIsStopped(true);
    Engine::RunFrames(10);
    EXPECT_EQ(NavigationSystem::Get().AgentCount(), 3);

    Destroy(gone->gameObject());
    Engine::RunFrames(2);
    EXPECT_EQ(NavigationSystem::Get().AgentCount(), 2);
    // Switched off and on again: listed once.
    idle->SetEnabled(false);
    idle->SetEnabled(true);
    EXPECT_EQ(NavigationSystem::Get().AgentCount(), 2);

    ASSERT_TRUE(idle->SetDestination({6, 0, 0}));
    stopped->SetIsStopped(false);
    ASSERT_TRUE(Engine::RunUntil([&] { return idle->remainingDistance() < 0.001f; }, 300));
    EXPECT_NEAR(idle->transform()->position().x, 6, 1e-3);
    EXPECT_GT(stopped->transform()->position().x, 5);

    // Standing with a path when the mesh is baked again: the plan is dropped on the next frame.
    stopped->SetIsStopped(true);
    Engine::RunFrames(5);
    ASSERT_TRUE(stopped->hasPath());
    ASSERT_TRUE(NavMesh::BakeBoxes({Slab(0, 20, -4, 4)}, SmallAgent()));
    Engine::Step();
    EXPECT_FALSE(stopped->hasPath());
    EXPECT_EQ(stopped->pathStatus(), NavPathStatus::Invalid);
}

}  // namespace

TEST_F(NavigationTest, BakesFromWalkableCollidersOnly) {
    auto* floor = SceneObject::Create("floor");
    auto* box = floor->AddComponent<BoxCollider>();
    box->size = Vector3(20, 1, 20);
    box->center = Vector3(0, -0.5f, 0);
    box->walkable = true;
    auto* wall = SceneObject::Create("prop");
    wall->transform()->SetPosition({30, 0, 0});
    wall->AddComponent<BoxCollider>()->size = Vector3(4, 1, 4);  // not walkable: must not be baked
    ASSERT_TRUE(NavMesh::BakeFromColliders());
    NavHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0.2f, 3}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0.5f, 0}, hit, 0.5f));
}

// A bake is kept by its input: the same triangles and settings load the kept tile (from memory or from the
// store folder) and plan the same paths; other input bakes anew; a damaged stored file is passed over.
TEST(NavigationBakeStore, SameInputLoadsTheSameMeshAndOtherInputBakes) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    TempFolder store;
    NavMesh::SetBakeStore(store.Path().string(), true);
    NavMesh::ForgetBakes();
    const std::vector<NavBox> level{Slab(-10, 10, -10, 10), {{0, 1, 0}, {2, 2, 12}, Quaternion::identity()}};
    auto corners = [] {
        NavPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
        return path.corners;
    };
    auto storedFiles = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(store.Path())) n += e.path().extension() == ".navmesh";
        return n;
    };
    ASSERT_TRUE(NavMesh::BakeBoxes(level, SmallAgent()));
    const std::vector<Vector3> baked = corners();
    ASSERT_GE(baked.size(), 3u);  // round the wall
    EXPECT_EQ(storedFiles(), 1);

    NavMesh::SetBakeStore(store.Path().string(), false);
    for (bool fromFolder : {false, true}) {
        if (fromFolder) NavMesh::ForgetBakes();
        ASSERT_TRUE(NavMesh::BakeBoxes(level, SmallAgent()));
        const std::vector<Vector3> loaded = corners();
        ASSERT_EQ(loaded.size(), baked.size());
        for (size_t i = 0; i < baked.size(); ++i) EXPECT_EQ((loaded[i] - baked[i]).sqrMagnitude(), 0.0f);
    }

    // No wall: a straight path, and nothing new stored while writing is off.
    ASSERT_TRUE(NavMesh::BakeBoxes({level[0]}, SmallAgent()));
    EXPECT_EQ(corners().size(), 2u);
    EXPECT_EQ(storedFiles(), 1);

    for (const auto& e : std::filesystem::directory_iterator(store.Path()))
        std::filesystem::resize_file(e.path(), 12);
    NavMesh::ForgetBakes();
    ASSERT_TRUE(NavMesh::BakeBoxes(level, SmallAgent()));
    EXPECT_EQ(corners().size(), baked.size());
    NavMesh::SetBakeStore({});
    Engine::Shutdown();
    Log::SetConsoleEnabled(true);
}
