// The third mission's levels on the real engine: what the player meets in them works as laid out.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "actors/enemies/CobraController.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/enemies/SimplePatrolBot.h"
#include "actors/vehicles/Helicopter.h"
#include "actors/vehicles/PlayerCarController.h"
#include "combat/damage/BotBodyFire.h"
#include "combat/props/ExplodingObject.h"
#include "combat/damage/IDamageable.h"
#include "levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Rendering.h"

class Mission3LevelsTest : public EngineTest {
protected:
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
    }
    static ExplodingObject* Prop(const char* name) {
        for (ExplodingObject* e : FindObjectsOfType<ExplodingObject>(true))
            if (e->gameObject()->name == name) return e;
        return nullptr;
    }
};

TEST_F(Mission3LevelsTest, TheFireBarrelSetsTheSoldierBesideItAlight) {
    Load("Level_3_1");
    Engine::RunFrames(60 * 6);  // the soldiers are in cover, the patrol walks
    ExplodingObject* barrel = Prop("FireBarrel");
    ASSERT_NE(barrel, nullptr);
    barrel->OnDamage(DamageData{DamageTypes::RifleLight, 10});
    bool burning = false, flames = false;
    Engine::RunUntil([&] {
        for (BotBodyFire* fire : FindObjectsOfType<BotBodyFire>())
            if (fire->IsBurning()) {
                burning = true;
                Transform* shown = fire->Bot->transform()->FindDeep("Flames");
                flames = flames || (shown && shown->gameObject()->activeInHierarchy());
            }
        return burning && flames;
    }, 60 * 4);
    EXPECT_TRUE(burning);
    EXPECT_TRUE(flames);
}

TEST_F(Mission3LevelsTest, AfterTheRideTheHelicopterComesDownToTheTanksBlast) {
    Load("Level_3_2");
    auto* ride = FindObjectOfType<PlayerCarController>();
    ASSERT_NE(ride, nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return ride->IsEntered(); }, 300));
    ASSERT_TRUE(Engine::RunUntil([&] { return !ride->IsEntered(); }, 60 * 20)) << "the ride never ended";
    ExplodingObject* tank = Prop("FuelTank");
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->CanReceiveDamage);  // not spent before the helicopter is over it
    // The cars and the enemy pickup go up; the helicopter's wave comes in.
    for (auto* o : {"EnemyCar_0", "EnemyCar_1", "EnemyPickup"})
        for (SceneObject* s : AllSceneObjects())
            if (s->name == o)
                if (auto* d = s->GetComponent<IDamageable>()) d->OnDamage(DamageData{DamageTypes::Explosion, 1000});
    Helicopter* heli = nullptr;
    ASSERT_TRUE(Engine::RunUntil([&] {
        heli = FindObjectOfType<Helicopter>();
        return heli != nullptr;
    }, 60 * 5));
    ASSERT_TRUE(Engine::RunUntil([&] { return tank->CanReceiveDamage; }, 60 * 30)) << "the helicopter never got over the tank";
    EXPECT_TRUE(heli->IsAlive());
    tank->OnDamage(DamageData{DamageTypes::RifleLight, 10});
    EXPECT_FALSE(heli->IsAlive());
    EXPECT_TRUE(Engine::RunUntil([&] { return heli->IsComplete(); }, 60 * 8));
    EXPECT_TRUE(Engine::RunUntil([&] { return LevelManager::Instance->IsEndCalled(); }, 60 * 2));
}

// The cobra is the nearest target on the boss level, so the auto-aim takes it first: on its rock it must
// show on the player's screen, or the crosshair sticks to the screen's edge and the fire goes into the ground.
TEST_F(Mission3LevelsTest, TheCobraOnItsRockShowsOnTheScreenAndFallsToThePlayersFire) {
    Load("Level_3_3");
    auto* cobra = FindObjectOfType<CobraController>();
    ASSERT_NE(cobra, nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return cobra->IsMoving(); }, 60 * 5)) << "the cobra never set off";
    ASSERT_TRUE(Engine::RunUntil([&] { return !cobra->IsMoving(); }, 60 * 20)) << "the cobra never reached its rock";
    auto* target = cobra->GetComponentInChildren<ForPlayerShootTarget>();
    ASSERT_NE(target, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 s = camera->WorldToScreenPoint(target->AimTransform()->position());
    EXPECT_GT(s.z, 0);
    EXPECT_GT(s.x, 0);
    EXPECT_LT(s.x, Screen::width());
    EXPECT_GT(s.y, 0);
    EXPECT_LT(s.y, Screen::height());

    auto* controls = FindObjectOfType<PlayerControllsUI>(true);
    ASSERT_NE(controls, nullptr);
    controls->DownShootButton();
    EXPECT_TRUE(Engine::RunUntil([&] { return !cobra->IsAlive(); }, 60 * 10)) << "the player's fire never reached the cobra";
    controls->UpShootButton();
}
