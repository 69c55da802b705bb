/*
 * Checks the base weapon's trigger protocol, its grip notifications and the default behaviour of
 * the fire mode and reload interfaces. Small subclasses stand in for real weapons, so that the
 * base code is what gets tested.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"

namespace {
// Logs the hooks in call order, and notes in the end hook whether ActionActive is still set, which
// cannot be seen from outside.
class Probe : public Weapon {
public:
    std::vector<std::string> calls;
    void OnActionStart() override { calls.push_back("start"); }
    void OnActionPress() override { calls.push_back("press"); }
    void OnActionEnd(bool canceled) override {
        calls.push_back(std::string(canceled ? "end-canceled" : "end") + (ActionActive ? "+active" : ""));
    }
};
// Overrides only the setter, so NextFireMode and GetFireModeIndex run as the interface defines
// them.
class Modes : public Weapon, public IWeaponFireMode {
public:
    int mode = 0;
    void SelectFireMode(int m) override { mode = m; }
};
class Mag : public Weapon, public IWeaponReloadable {};
}  // namespace

class WeaponTest : public EngineTest {};

TEST_F(WeaponTest, TheTriggerProtocolKeepsActionActiveUntilTheEndHookReturns) {
    auto* w = SceneObject::Create("w")->AddComponent<Probe>();
    w->ActionStart();
    EXPECT_TRUE(w->ActionActive);
    w->ActionPress();
    w->ActionEnd(false);
    EXPECT_FALSE(w->ActionActive);
    w->ActionStart();
    w->ActionEnd(true);
    EXPECT_EQ(w->calls, (std::vector<std::string>{"start", "press", "end+active", "start", "end-canceled+active"}));
}

TEST_F(WeaponTest, AWeaponWithoutInterfacesStillRaisesItsNotifications) {
    auto* w = SceneObject::Create("w")->AddComponent<Weapon>();
    int grips = 0, ungrips = 0;
    w->GripEvent.AddListener([&] { ++grips; });
    w->UnGripEvent.AddListener([&] { ++ungrips; });
    w->Grip();
    w->UnGrip();
    EXPECT_EQ(grips, 1);
    EXPECT_EQ(ungrips, 1);
    // A plain weapon offers no reloading, and callers find that out through a null cast.
    EXPECT_EQ(dynamic_cast<IWeaponReloadable*>(static_cast<Weapon*>(w)), nullptr);
    EXPECT_EQ(w->Type, Weapon::WeaponType::Rifle);
}

TEST_F(WeaponTest, InterfaceDefaults) {
    auto* m = SceneObject::Create("m")->AddComponent<Modes>();
    m->NextFireMode();
    EXPECT_EQ(m->GetFireModeIndex(), 0);
    EXPECT_EQ(m->mode, 0);

    auto* mag = SceneObject::Create("mag")->AddComponent<Mag>();
    mag->SetBulletMax(30);
    mag->SetBullets(25);
    // 25 + 10 = 35 fills the magazine to 30 and returns the surplus of 5.
    EXPECT_EQ(mag->Reload(10), 5);
    EXPECT_EQ(mag->Bullets(), 30);
    mag->SetBullets(0);
    // Without an amount, Reload fills the magazine to its maximum.
    mag->Reload();
    EXPECT_EQ(mag->Bullets(), 30);
}
