#include "CombatFixture.h"
#include "actors/enemies/SimpleBot.h"
#include "combat/damage/RagdollDeath.h"
#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Time.h"

#include <cmath>

class RagdollRestTest : public CombatTest {};

namespace {
// From the shot until every part sleeps (Bullet waits 2 s below its thresholds before it lets an island sleep).
constexpr float kSettleSeconds = 7;
}  // namespace

// Shot soldiers drop, come to rest and fall asleep: a part left whirling against its joint limits kept every
// ragdoll of a long fight in the solver. Shots from several sides, on the head, the body and a leg.
TEST_F(RagdollRestTest, ShotSoldiersComeToRestAndSleep) {
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {60, 1, 60}}});
    struct Shot {
        DamageTypes type;
        Vector3 direction;
        const char* part;
    };
    const Shot shots[] = {
        {DamageTypes::RifleLight, {0, 0, 1}, "head"},     {DamageTypes::RifleHard, {1, 0, 0.3f}, "chest"},
        {DamageTypes::Shotgun, {-0.5f, 0.2f, -1}, "hips"}, {DamageTypes::Explosion, {0.3f, 0.6f, 0.7f}, "shin.L"},
        {DamageTypes::RifleHard, {0, -0.3f, -1}, "head"},  {DamageTypes::RifleLight, {-1, 0, 0}, "forearm.R"},
    };
    std::vector<SimpleBot*> bots;
    for (size_t i = 0; i < std::size(shots); ++i) {
        SceneObject* e = Instantiate("EnemySoldier");
        ASSERT_NE(e, nullptr);
        e->transform()->SetPosition({static_cast<float>(i) * 4.0f - 10, 0, 0});
        bots.push_back(e->GetComponent<SimpleBot>());
    }
    Engine::RunFrames(30);
    for (size_t i = 0; i < bots.size(); ++i) {
        Transform* hit = bots[i]->transform()->FindDeep(shots[i].part);
        ASSERT_NE(hit, nullptr) << shots[i].part;
        DamageData d{shots[i].type, 1000, shots[i].direction.normalized(), hit->position(), hit, {}};
        bots[i]->OnDamage(d);
    }
    // Each soldier's time from the shot until every part of it sleeps.
    auto allAsleep = [](RagdollDeath* r) {
        for (auto& part : r->RagdollParts)
            if (!part || !part->IsSleeping()) return false;
        return true;
    };
    std::vector<float> settled(bots.size(), -1);
    const float shotAt = Time::time();
    for (int frame = 0; frame < 600; ++frame) {
        Engine::Step();
        for (size_t i = 0; i < bots.size(); ++i) {
            auto* ragdoll = bots[i]->GetComponent<RagdollDeath>();
            if (ragdoll && allAsleep(ragdoll)) {
                if (settled[i] < 0) settled[i] = Time::time() - shotAt;
            } else {
                settled[i] = -1;  // woken again: not settled yet
            }
        }
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        auto* ragdoll = bots[i]->GetComponent<RagdollDeath>();
        ASSERT_TRUE(ragdoll && ragdoll->IsDead()) << i;
        EXPECT_GE(settled[i], 0) << i << " never slept";
        EXPECT_LT(settled[i], kSettleSeconds) << i << " slept only after " << settled[i] << " s";
        for (auto& part : ragdoll->RagdollParts) {
            Rigidbody* rb = part.Get();
            ASSERT_NE(rb, nullptr);
            Vector3 p = rb->transform()->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
            EXPECT_LT(p.y, 0.9f) << i << " " << rb->gameObject()->name;  // down on the floor, not standing
            EXPECT_GT(p.y, -0.05f) << i << " " << rb->gameObject()->name;
            EXPECT_TRUE(rb->IsSleeping()) << i << " " << rb->gameObject()->name << " spins at "
                                          << rb->angularVelocity().magnitude();
        }
    }
}
