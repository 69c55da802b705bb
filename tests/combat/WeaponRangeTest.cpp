/*
 * Loads the weapon range scene and fires its rifle at the props placed there, which checks the
 * scene's content and the weapon together. Shots are made by calling Shoot directly, so the
 * results can be read without waiting for frames.
 */
#include "CombatFixture.h"
#include "combat/effects/BulletImpact.h"
#include "combat/props/DestructableObject.h"
#include "combat/props/ExplodingObject.h"
#include "combat/weapons/Weapon_Rifle.h"

class WeaponRangeTest : public CombatTest {};

TEST_F(WeaponRangeTest, TheRangeLoadsAndItsTargetsAnswerTheRifle) {
    SceneManager::LoadScene("WeaponRange");
    Engine::RunFrames(2);
    auto* rifle = FindObjectOfType<Weapon_Rifle>();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->Damage, 25);  // from its data asset
    EXPECT_NE(rifle->HitEvent.Get(), nullptr);
    rifle->Accuracy = 1;
    for (int i = 0; i < 5; ++i) rifle->Shoot();  // through the plate into the dummy
    EXPECT_FALSE(FindObjectsOfType<BulletImpact>().empty());

    // Only the shoot point turns, from where it stands towards the named object; the rifle itself
    // stays put.
    auto aimAt = [&](const char* name) {
        Transform* t = FindObjectByName(name)->transform();
        rifle->ShootPoint()->SetRotation(Quaternion::LookRotation(t->position() - rifle->ShootPoint()->position()));
    };
    auto* crate = FindObjectOfType<DestructableObject>();
    aimAt("Crate");
    for (int i = 0; i < 5; ++i) rifle->Shoot();
    EXPECT_TRUE(crate->IsDestroyed());
    // The barrel is dead as soon as it is hit, but its object goes a frame later, when this
    // reference turns false.
    Ref<ExplodingObject> barrel = FindObjectOfType<ExplodingObject>();
    aimAt("ExplodingBarrel");
    rifle->Shoot();
    EXPECT_FALSE(barrel->IsAlive());
    Engine::RunFrames(1);
    EXPECT_FALSE(barrel);
}
