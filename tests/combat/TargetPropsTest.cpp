/*
 * Hits the shootable props by calling OnDamage directly, with no weapon involved, and watches what
 * their rigid bodies and events do. A physics target is checked together with the conditions
 * controller that polls it as an objective, and a lock with the body it breaks loose. The shot
 * direction is +Z throughout, so a correct push shows up as movement along z.
 */
#include "CombatFixture.h"
#include "combat/damage/PhysicsShootTarget.h"
#include "combat/props/DestructableLock.h"
#include "levels/ConditionsController.h"

class TargetPropsTest : public CombatTest {
protected:
    // Gravity is off, so a body made here moves only when something pushes it.
    Rigidbody* Body(const char* name, Vector3 pos, bool kinematic) {
        auto* o = Box(name, pos, {0.4f, 0.4f, 0.4f});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};

TEST_F(TargetPropsTest, APhysicsTargetIsAnObjectiveCompleteOnlyOnceHitAndPushesItsBodies) {
    Rigidbody* a = Body("a", {0, 1, 5}, false);
    Rigidbody* b = Body("b", {2, 1, 5}, false);
    auto* target = SceneObject::Create("target")->AddComponent<PhysicsShootTarget>();
    target->Targets = {a, b};
    target->ImpactForce = 4;
    auto* objectives = SceneObject::Create("objectives")->AddComponent<ConditionsController>();
    // The controller is given the object, not the component, and finds the condition on it.
    objectives->Conditions = {target->gameObject()};
    int completed = 0;
    objectives->OnComplete.AddListener([&] { ++completed; });
    Engine::RunFrames(10);
    ICondition* condition = target;
    EXPECT_FLOAT_EQ(condition->GetProgress(), 1);  // full progress before the hit...
    EXPECT_FALSE(condition->IsComplete());         // ...but not complete
    EXPECT_EQ(condition->GetConditionObject(), target->gameObject());
    EXPECT_EQ(completed, 0);

    target->OnDamage(DamageData{DamageTypes::RifleLight, 5, {0, 0, 1}, {0, 1, 5}});
    EXPECT_TRUE(condition->IsComplete());
    // The controller notices completion while frames run, and the exact count shows that it raises
    // OnComplete once, not on each of the three frames.
    Engine::RunFrames(3);
    EXPECT_EQ(completed, 1);
    for (Rigidbody* rb : {a, b}) EXPECT_GT(rb->velocity().z, 0.5f);  // pushed along the shot
}

TEST_F(TargetPropsTest, ALockBreaksOffAlongTheShotInsteadOfSwappingViews) {
    auto* lock = Box("lock", {0, 1, 3}, {0.3f, 0.3f, 0.3f});
    auto* view = SceneObject::Create("normal", lock->transform());
    auto* rb = lock->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // A kinematic body holds the lock in place until it breaks; clearing that flag is what lets
    // the impulse move it.
    rb->SetIsKinematic(true);
    auto* d = lock->AddComponent<DestructableLock>();
    d->LockRig = rb;
    d->BreakForce = 3;
    d->NormalView = view;
    int breaks = 0, destroyed = 0;
    d->OnBreak.AddListener([&] { ++breaks; });
    d->DestroyEvent.AddListener([&] { ++destroyed; });

    // Damage adds up: 60 leaves the lock whole, and 40 more makes 100 and breaks it.
    d->OnDamage(DamageData{DamageTypes::RifleLight, 60, {0, 0, 1}, {0, 1, 2.85f}});
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(breaks, 0);
    d->OnDamage(DamageData{DamageTypes::RifleLight, 40, {0, 0, 1}, {0, 1, 2.85f}});
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(view->activeSelf());  // the lock itself flies; there is no broken view to show
    const float z0 = lock->transform()->position().z;
    Engine::RunFrames(20);
    EXPECT_GT(lock->transform()->position().z, z0 + 0.1f);
    // A hit on a lock that is already broken must not raise OnBreak again.
    d->OnDamage(DamageData{DamageTypes::RifleLight, 100, {0, 0, 1}, {}});
    EXPECT_EQ(breaks, 1);
}
