/*
 * Checks how shoot targets register, how the nearest is chosen and how selection is shown. Enabled
 * targets enter a global registry; those meant for the player also join a list component found in
 * the scene. Dying and being disabled differ: a dead target leaves the player's list but stays in
 * the registry, while a disabled component leaves the registry too. Most checks follow a call
 * without a frame between, so these changes have to happen inside the call.
 */
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/targets/AttackTargetsCollection.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/targets/PlayerShootTargetVisualizer.h"
#include "actors/targets/PlayerShootTargets.h"
#include "platform/render/Rendering.h"

namespace {
class ShootTargetsTest : public ActorsTest {
protected:
    // The component is enabled, and so registered, before its tag is set. Lookups therefore have
    // to read the tag when they are called, not when the target joins.
    template <class T>
    T* MakeTarget(const char* name, Vector3 pos, int tag = -1) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* t = o->AddComponent<T>();
        t->Tag = tag;
        return t;
    }
};
}  // namespace

TEST_F(ShootTargetsTest, NearestHonoursTagExclusionActivityAndOrder) {
    auto* a = MakeTarget<AttackTarget>("a", {0, 0, 5}, 1);
    auto* b = MakeTarget<AttackTarget>("b", {0, 0, -5}, 1);  // same distance, enabled later
    auto* c = MakeTarget<AttackTarget>("c", {0, 0, 2}, 2);
    AttackTarget* found = nullptr;

    // Tag 1 rules out c although it is nearest at 2, leaving a and b tied at 5.
    ASSERT_TRUE(AttackTargetsCollection::TryGetNearest({}, found, nullptr, 1));
    EXPECT_EQ(found, a);  // tie: enabled first
    ASSERT_TRUE(AttackTargetsCollection::TryGetNearest({}, found, nullptr, -1));
    EXPECT_EQ(found, c);  // negative tag accepts any
    // With a excluded, the tie falls to b.
    ASSERT_TRUE(AttackTargetsCollection::TryGetNearest({}, found, a, 1));
    EXPECT_EQ(found, b);
    a->DisableTarget();
    b->DisableTarget();
    EXPECT_FALSE(AttackTargetsCollection::TryGetNearest({}, found, nullptr, 1));
    // A failed search clears the result; otherwise b from the search before would still be there.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(AttackTargetsCollection::Targets().size(), 3u);  // inactive ones stay registered
}

TEST_F(ShootTargetsTest, AimTransformFallsBackToOwnTransform) {
    auto* t = MakeTarget<AttackTarget>("t", {0, 0, 10});
    EXPECT_EQ(t->AimTransform(), t->transform());
    auto* head = SceneObject::Create("head", t->transform());
    // Local -9 under a parent at 10 puts the head at world z 1, well apart from the target's own
    // position.
    head->transform()->SetLocalPosition({0, 0, -9});
    t->SetAimTransform(head->transform());
    AttackTarget* found = nullptr;
    ASSERT_TRUE(AttackTargetsCollection::TryGetNearest({}, found));
    EXPECT_EQ(found->AimTransform(), head->transform());
}

TEST_F(ShootTargetsTest, DeathLeavesPlayerListAndDeselects) {
    auto* list = SceneObject::Create("targets")->AddComponent<PlayerShootTargets>();
    auto* t = MakeTarget<ForPlayerShootTarget>("enemy", {0, 0, 5});
    ASSERT_EQ(list->Targets.size(), 1u);
    t->SelectTarget();
    // The listeners are added after SelectTarget, so the order holds only what the death causes:
    // first the deselected event, then the change to false.
    std::vector<std::string> order;
    t->DeselectedEvent.AddListener([&] { order.push_back("deselected"); });
    t->ChangeSelectionEvent.AddListener([&](bool v) { order.push_back(v ? "true" : "false"); });

    t->DisableTarget();
    EXPECT_TRUE(list->Targets.empty());
    EXPECT_FALSE(t->IsSelected);
    EXPECT_EQ(order, (std::vector<std::string>{"deselected", "false"}));
    EXPECT_EQ(AttackTargetsCollection::Targets().size(), 1u);

    // Re-enabled while dead (a restored scene record): it does not come back as selectable.
    t->SetEnabled(false);
    // Disabling the component removes it from the registry, which DisableTarget above did not do.
    EXPECT_TRUE(AttackTargetsCollection::Targets().empty());
    t->SetEnabled(true);
    EXPECT_TRUE(list->Targets.empty());
    // The listeners hold a reference to the local order, which ends with this function while the
    // target lives on until teardown. An event fired then would write to a vector that is gone.
    t->DeselectedEvent.RemoveAllListeners();
    t->ChangeSelectionEvent.RemoveAllListeners();
}

TEST_F(ShootTargetsTest, ListFoundWhenInactiveAndMissingListJoinsNothing) {
    auto* t0 = MakeTarget<ForPlayerShootTarget>("early", {0, 0, 1});
    EXPECT_EQ(t0->List(), nullptr);  // no list in the scene yet

    auto* holder = SceneObject::Create("targets");
    auto* list = holder->AddComponent<PlayerShootTargets>();
    holder->SetActive(false);
    auto* t1 = MakeTarget<ForPlayerShootTarget>("late", {0, 0, 2});
    EXPECT_EQ(t1->List(), list);
    // One entry, not two: the early target does not join when a list appears later, and the late
    // one finds the list although its object is inactive.
    ASSERT_EQ(list->Targets.size(), 1u);
    EXPECT_EQ(list->Targets[0].Get(), t1);
}

TEST_F(ShootTargetsTest, AGoneListIsForgottenAndOfTwoListsTheFirstInHierarchyAnswers) {
    auto* first = SceneObject::Create("first")->AddComponent<PlayerShootTargets>();
    auto* second = SceneObject::Create("second")->AddComponent<PlayerShootTargets>();
    EXPECT_EQ(MakeTarget<ForPlayerShootTarget>("a", {})->List(), first);
    // This removal takes effect at once. The Destroy call below is deferred, so it needs a frame
    // before the list counts as gone.
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(MakeTarget<ForPlayerShootTarget>("b", {})->List(), second);
    Destroy(second->gameObject());
    Engine::RunFrames(1);
    EXPECT_EQ(MakeTarget<ForPlayerShootTarget>("c", {})->List(), nullptr);
}

TEST_F(ShootTargetsTest, RegistryEmptiesWhenTargetsGo) {
    auto* a = MakeTarget<ForPlayerShootTarget>("a", {});
    MakeTarget<AttackTarget>("b", {});
    EXPECT_EQ(AttackTargetsCollection::Targets().size(), 2u);
    for (SceneObject* o : AllSceneObjects()) Destroy(o);
    // Destroy only marks the objects; the frame carries it out and lets the targets leave the
    // registry.
    Engine::RunFrames(1);
    EXPECT_TRUE(AttackTargetsCollection::Targets().empty());
    (void)a;
}

TEST_F(ShootTargetsTest, BotTargetInstanceIsLatest) {
    auto* first = MakeTarget<ForBotShootTarget>("p1", {});
    EXPECT_EQ(ForBotShootTarget::Instance(), first);
    auto* second = MakeTarget<ForBotShootTarget>("p2", {});
    EXPECT_EQ(ForBotShootTarget::Instance(), second);
    DestroyImmediate(second->gameObject());
    // The first target is still alive, yet the instance does not fall back to it once the latest
    // is destroyed.
    EXPECT_EQ(ForBotShootTarget::Instance(), nullptr);
}

TEST_F(ShootTargetsTest, VisualizerFollowsSelection) {
    SceneObject::Create("targets")->AddComponent<PlayerShootTargets>();
    auto* t = MakeTarget<ForPlayerShootTarget>("enemy", {});
    auto* marker = SceneObject::Create("marker");
    auto* body = SceneObject::Create("body")->AddComponent<MeshRenderer>();
    auto* vis = t->gameObject()->AddComponent<PlayerShootTargetVisualizer>();
    vis->Target = t;
    vis->Visualizer = marker;
    // The null entry checks that an empty renderer slot is skipped when the highlight changes.
    vis->BodyVisualizer = {body, nullptr};
    Engine::RunFrames(1);
    // The marker was created active, so hiding it is the visualizer's own doing for an unselected
    // target.
    EXPECT_FALSE(marker->activeSelf());
    MaterialPropertyBlock block;
    t->SelectTarget();
    EXPECT_TRUE(marker->activeSelf());
    // The block is filled again after each change, since it holds the values from the time of the
    // call.
    body->GetPropertyBlock(block);
    EXPECT_EQ(block.GetInt("_FresnelEnable"), 1);
    t->DisableTarget();
    body->GetPropertyBlock(block);
    EXPECT_EQ(block.GetInt("_FresnelEnable"), 0);
    EXPECT_FALSE(marker->activeSelf());
}
