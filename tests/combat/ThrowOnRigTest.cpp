/*
 * Drives throwables and the aid kit through the soldier's own input, equip controller and
 * animator, as play would. Select puts an item in a slot and waits for the swap to finish; the
 * tests then press and release the trigger through hub->Input and follow the result over frames.
 * Timing matters, because a grenade is released by an animation event and not by the trigger. The
 * last test needs no input and compares the catalogue's data for the two kits.
 */
#include "SoldierRigFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "combat/weapons/Grenade.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/Weapon_AIM.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "content/templates/TemplateRifle.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/WeaponDataValues.h"
#include "frame/player/CharacterData.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Time.h"

// The real soldier rig and humanoid animator holding the content's throwables.
class ThrowOnRigTest : public SoldierRigTest {
protected:
    // Waits until no swap is running, because the item is not ready for the trigger before that. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void Select(int slot, Weapon* weapon) {
        HumanoidEquipController* equip = hub->EquipController.Get();
        equip->Inventory->SetToSlot(slot, weapon, true);
        ASSERT_TRUE(equip->SelectWeapon(slot));
        ASSERT_TRUE(Engine::RunUntil([&] { return !equip->SwapAction; }, 300));
        ASSERT_EQ(hub->WeaponController->SelectedWeapon.Get(), weapon);
    }
};

TEST_F(ThrowOnRigTest, AHeldFragLeavesTheHandOnTheThrowEventOfTheThrowClip) {
    // Two grenades in stock let the check after the release see exactly one used.
    PlayerEquipmentData::SetItemCount("Weapon_Grenade", 2);
    auto* w = Instantiate("Combat/FragWeapon")->GetComponent<Weapon_Grenade>();
    ASSERT_NE(w, nullptr);
    Select(2, w);
    int shots = 0;
    float shotTime = 0;
    w->ShootEvent.AddListener([&] {
        ++shots;
        shotTime = Time::time();
    });

    hub->Input->Shooting = true;  // aim: the arc is drawn from the hand
    Engine::RunFrames(4);
    // The throw state is 1 while the trigger is held to aim and 2 once it is let go.
    EXPECT_EQ(w->ThrowState(), 1);
    ASSERT_GT(w->TrajectoryPoints(), 1);
    hub->Input->Shooting = false;
    Engine::Step();
    EXPECT_EQ(w->ThrowState(), 2);
    ASSERT_TRUE(Engine::RunUntil([&] { return shots == 1; }, 5));

    // Nothing leaves the hand until the clip reaches its "Throw" event.
    Grenade* thrown = nullptr;
    Vector3 handAtRelease;
    ASSERT_TRUE(Engine::RunUntil([&] {
        thrown = FindObjectOfType<Grenade>();
        // The hand position is refreshed on every check until a grenade exists, so it keeps the
        // last value before the release, and the grenade must appear within 0.6 of it.
        if (!thrown) handAtRelease = hub->WeaponController->WeaponPointRight->position();
        return thrown != nullptr;
    }, 120));
    // Measured from ShootEvent, which comes within five frames of letting go, to the grenade's
    // appearance, so it is the clip's lead-in to its event.
    const float delay = Time::time() - shotTime;
    EXPECT_GT(delay, 0.3f);
    EXPECT_LT(delay, 1.0f);
    EXPECT_TRUE(w->Throwed());
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_Grenade"), 1);
    EXPECT_LT((thrown->transform()->position() - handAtRelease).magnitude(), 0.6f);
    EXPECT_EQ(FindObjectsOfType<Grenade>().size(), 1u);  // one event, one grenade

    // It flies the previewed arc and explodes, and the soldier goes back to the rifle.
    Ref<Grenade> ref = thrown;
    // The last previewed point is copied now, while the arc of this throw is still there to read.
    const Vector3 landing = w->GetCopyTrajectory()[static_cast<size_t>(w->TrajectoryPoints() - 1)];
    Vector3 last;
    int ends = 0;
    thrown->MoveEndEvent.AddListener([&] {
        ++ends;
        // The position has to be taken inside the event, since the grenade is destroyed by the
        // time the wait below ends.
        if (ref) last = ref->transform()->position();
    });
    ASSERT_TRUE(Engine::RunUntil([&] { return !ref; }, 600));
    EXPECT_EQ(ends, 1);
    EXPECT_LT((last - landing).magnitude(), 1e-3f);
    // Nothing here selects the rifle; the weapon returns to it by itself and clears its thrown
    // flag for the next use.
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->WeaponController->SelectedWeapon.Get() == rifle; }, 300));
    EXPECT_FALSE(w->Throwed());
}

TEST_F(ThrowOnRigTest, AHeldAidKitHealsTheSoldierOnTheTrigger) {
    auto* kit = Instantiate("Combat/AidKit")->GetComponent<Weapon_AIM>();
    ASSERT_NE(kit, nullptr);
    Select(3, kit);
    IHealth* health = hub->Health();
    ASSERT_NE(health, nullptr);
    health->SetHealth(20);
    Engine::Step();
    EXPECT_EQ(kit->HealPerUse(), 50);  // the kit's data, first level
    hub->Input->Shooting = true;  // a usage item gets the trigger without leaning out
    // The trigger stays down for 20 frames but must count as one use: 20 + 50 = 70, not more.
    Engine::RunFrames(20);
    hub->Input->Shooting = false;
    Engine::Step();
    EXPECT_FLOAT_EQ(health->Health(), 70);
    EXPECT_EQ(kit->Count(), 2);
}

// The held kit fills the usage slot under its weapon key; the button and the rewards count the usable item.
TEST_F(ThrowOnRigTest, TheCatalogueHoldsTheHeldKitAndTheUsableKitWithTheSameHeal) {
    // The capture starts before the load so that errors logged while loading are counted too.
    LogCapture log;
    ItemsDatabase::Load();
    RifleWeaponDataSO* held = nullptr;
    ASSERT_TRUE(ItemsDatabase::GetFromKey("Weapon_AID", held));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(CharacterData{}.UsageSlot1, "Weapon_AID");
    ItemDataSO* usable = nullptr;
    ASSERT_TRUE(ItemsDatabase::GetFromKey("UsageItem_AIDKit", usable));
    const StaticParameter* heal = usable->GetStaticParameter("Health");
    ASSERT_NE(heal, nullptr);
    int first = 0;
    ASSERT_TRUE(WeaponDataValues::TryGetInt(held, "Health", first));
    // The two kits keep their heal in separate data, so a change to one value must be made to the
    // other as well.
    EXPECT_EQ(heal->GetValue<int>(), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
