/*
 * Checks how stored player data becomes a ready player: items in slots, a weapon in hand, health
 * and armor from the outfit, and upgrade indexes. The fixture installs the test catalogue and the
 * singletons, takes the user's equipment record and builds a player rig; a case writes its keys
 * into the record before the component that reads them gets to run. The loader fills the inventory
 * as it wakes, while the starter choice and the outfit are settled in the frames that follow. The
 * parameters case works on the preference store alone.
 */
#include <string>

#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "TestCatalogue.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/player/PlayerOutfitController.h"
#include "actors/player/PlayerParametersSO.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"

namespace {
// Registered at file scope, so it is in place before a test runs. It builds a bare object, which
// is why the item key "Rock" yields nothing for the inventory; the name "Plain" is what the tests
// search for to see that the instance is gone.
const TemplateRegistration s_plain("ActorsTest_Plain", "a3c1e2f0-0000-4000-8000-00000000a001",
                                   [](Transform* parent) { return SceneObject::Create("Plain", parent); });

class LoadoutTest : public ActorsTest {
protected:
    PlayerRig rig;
    PlayerEquipmentData* record = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        InstallTestCatalogue();
        PlaceFrameSingletons();
        // Read after PlaceFrameSingletons, which has to run before UserData::Instance is used.
        record = UserData::Instance->EquipmentData.Get();
        rig = MakePlayerRig();
    }
    PlayerEquipmentLoader* MakeLoader(PlayerEquipmentLoader::LoadSources source, bool grenade2 = true) {
        CreationBatch batch;  // fields first, then Awake loads
        auto* loader = rig.root->AddComponent<PlayerEquipmentLoader>();
        loader->Inventory = rig.inventory;
        loader->LoadSource = source;
        loader->ActiveGrenade2 = grenade2;
        // The batch ends as the function returns, so the caller gets a loader that has already
        // filled the inventory. The record has to be written before the call.
        return loader;
    }
};
}  // namespace

TEST_F(LoadoutTest, RecordFillsActiveSlotsOnceAndSkipsItemlessTemplates) {
    CharacterData& c = record->GetSelectedCharacter();
    c.MainSlot = "Gun";
    c.ShotgunSlot = "Rock";  // its template has no inventory item
    c.ThrowingSlot1 = "Gun2";
    c.ThrowingSlot2 = "Gun";
    auto* loader = MakeLoader(PlayerEquipmentLoader::LoadSources::UserData, false);
    EXPECT_EQ(rig.KeyAt(0), "Gun");
    EXPECT_EQ(rig.KeyAt(1), "-");
    EXPECT_EQ(rig.KeyAt(2), "Gun2");
    EXPECT_EQ(rig.KeyAt(3), "-");  // slot switched off
    // A destroyed object is gone only once the frame has run, so the search by name has to wait
    // for it.
    Engine::RunFrames(1);
    EXPECT_EQ(FindObjectByName("Plain"), nullptr);  // the rock's instance was destroyed
    // A second load without a clear does nothing; a reload gives fresh copies.
    auto* first = rig.inventory->ItemAt(0);
    loader->Load();
    EXPECT_EQ(rig.inventory->ItemAt(0), first);
    loader->Reload();
    Engine::RunFrames(1);
    EXPECT_EQ(rig.KeyAt(0), "Gun");
    EXPECT_NE(rig.inventory->ItemAt(0), nullptr);
    EXPECT_EQ(FindObjectByName("Plain"), nullptr);
}

TEST_F(LoadoutTest, KeysWithOverrideFallBackToRecordAndPlacedObjectsSurviveReload) {
    record->GetSelectedCharacter().ShotgunSlot = "Gun2";
    {
        CreationBatch batch;
        auto* loader = rig.root->AddComponent<PlayerEquipmentLoader>();
        loader->Inventory = rig.inventory;
        loader->LoadSource = PlayerEquipmentLoader::LoadSources::Keys;
        // Slot 0 takes this key. No key is set for slot 1, so the override fills it from the
        // record's ShotgunSlot, Gun2.
        loader->KeyFirst = "Gun";
        loader->OverrideFromUserData = true;
        loader->ActiveGrenade1 = loader->ActiveGrenade2 = false;
    }
    EXPECT_EQ(rig.KeyAt(0), "Gun");
    EXPECT_EQ(rig.KeyAt(1), "Gun2");

    // Objects placed in the scene are the source itself: a reload must find them again.
    PlayerRig other = MakePlayerRig();
    SceneObject* placed = Instantiate("Rifle");
    PlayerEquipmentLoader* loader = nullptr;
    {
        CreationBatch batch;
        loader = other.root->AddComponent<PlayerEquipmentLoader>();
        loader->Inventory = other.inventory;
        loader->LoadSource = PlayerEquipmentLoader::LoadSources::InstancedTemplates;
        loader->TemplateFirst.Object = placed;
    }
    // The placed object itself goes into the inventory, not a copy, so both sides are the same
    // pointer.
    EXPECT_EQ(other.inventory->ItemAt(0), placed->GetComponent<Weapon>());
    loader->Reload();
    Engine::RunFrames(1);
    // Asserted because the next line reads through placed: a reload that destroyed what it had
    // loaded would leave nothing there.
    ASSERT_TRUE(Ref<SceneObject>(placed));
    EXPECT_EQ(other.inventory->ItemAt(0), placed->GetComponent<Weapon>());
}

TEST_F(LoadoutTest, StarterSlotFallsBackToFirstWeapon) {
    record->GetSelectedCharacter().MainSlot = "";
    record->GetSelectedCharacter().ShotgunSlot = "Gun2";
    MakeLoader(PlayerEquipmentLoader::LoadSources::UserData);
    auto* starter = rig.root->AddComponent<PlayerHumanoid>();
    starter->Controlled = rig.hub;
    // Slot 0 holds no item, so the choice moves on to slot 1, where the record's ShotgunSlot put
    // Gun2.
    starter->StarterItemSlot = 0;  // empty
    Engine::RunFrames(2);
    ASSERT_NE(rig.hub->WeaponController->SelectedWeapon.Get(), nullptr);
    EXPECT_EQ(rig.hub->WeaponController->SelectedWeapon->Key, "Gun2");
    EXPECT_EQ(rig.hub->EquipController->SelectedSlot, 1);
}

TEST_F(LoadoutTest, HeadOutfitSetsHealthAndArmorAndUnknownKeyTakesItOff) {
    auto* player = rig.root->AddComponent<PlayerHumanoid>();
    player->Controlled = rig.hub;
    // No loader runs in this case, so there is no item to start with.
    player->AutoStarterItem = false;
    auto* helmetPoint = SceneObject::Create("HelmetPoint", rig.root->transform());
    auto* dresser = rig.root->AddComponent<PlayerOutfitController>();
    dresser->Player = player;
    dresser->HelmetPoint = helmetPoint->transform();
    record->GetSelectedCharacter().EquipHead = "Helmet";
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(rig.health->MaxHealth(), 125);
    EXPECT_FLOAT_EQ(rig.health->ArmorValue(), 40);
    ASSERT_NE(dresser->Helmet(), nullptr);
    EXPECT_EQ(dresser->Helmet()->transform()->parent(), helmetPoint->transform());

    // Lowered first so that the refill shows. No frame runs after SetOutfit, so the new values
    // have to be applied within that call.
    rig.health->SetHealth(10);
    record->SetOutfit("Vest", OutfitTypes::Body);  // raises the change: health refilled
    EXPECT_FLOAT_EQ(rig.health->MaxHealth(), 175);
    EXPECT_FLOAT_EQ(rig.health->Health(), 175);

    record->SetOutfit("NoSuchHat", OutfitTypes::Head);
    Engine::RunFrames(1);
    EXPECT_EQ(dresser->Helmet(), nullptr);
    // The helmet's 25 comes off 175 and leaves 150, which puts the bare player at 100 and the vest
    // at 50. The armor limit drops to 0 because the vest brings none.
    EXPECT_FLOAT_EQ(rig.health->MaxHealth(), 150);
    EXPECT_FLOAT_EQ(rig.health->ArmorValueMax, 0);
}

TEST_F(LoadoutTest, ParametersStoreUnderDoubleUnderscoreKey) {
    PlayerParametersSO data;
    UpgradeableParameter p;
    p.PPKey = "Speed";
    // Three items make 0 to 2 the valid indexes, so the stored 99 below has to come back as 2.
    p.Items.resize(3);
    data.Parameters = {p};
    // The list holds a copy of p, so the index is set on that copy; a change to p would not be
    // saved.
    data.Parameters[0].Index = 2;
    data.Save();
    // The key is spelled out in full because saved upgrades are found by it: building it
    // differently would leave them unread. The default of -1 tells a missing key from a stored
    // index.
    EXPECT_EQ(PreferenceStore::GetInt("PlayerParameters__upgrade_Speed", -1), 2);
    PreferenceStore::SetInt("PlayerParameters__upgrade_Speed", 99);  // out of range: kept in range
    data.Load();
    EXPECT_EQ(data.GetParameter("Speed")->Index, 2);
    EXPECT_EQ(data.GetParameter("Nope"), nullptr);
}
