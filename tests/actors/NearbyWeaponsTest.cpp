// The HUD's look around the player: the throw-back button for an enemy grenade landed within reach (with
// its analytics event), and the pick-up buttons for loose weapons.
#include "ControlsFixture.h"
#include "actors/hud/NearbyWeaponsScanner.h"
#include "characters/HumanoidEquipController.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "platform/sdk/ProductAnalyticsSdk.h"

class NearbyWeaponsTest : public ControlsTest {
protected:
    NearbyWeaponsScanner* scanner = nullptr;
    Button* back = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        ProductAnalyticsSdk::Reset();
        SceneObject::Create("analytics")->AddComponent<ProductAnalyticsSdk>();
        CreationBatch batch;
        back = Box("ThrowBackButton", controls->transform(), {800, 600}, {100, 100}, true)->gameObject()->AddComponent<Button>();
        scanner = controls->gameObject()->AddComponent<NearbyWeaponsScanner>();
        scanner->PlayerControlls = controls;
        scanner->Radius = 2.5f;
        scanner->GrenadeButton = back;
    }
    void TearDown() override {
        ProductAnalyticsSdk::Reset();
        ControlsTest::TearDown();
    }
    // An enemy grenade lying at `at`, fuse running, carrying the weapon the player takes to throw it back.
    ReturnPTPGrenade* LandedGrenade(Vector3 at) {
        CreationBatch batch;
        auto* o = SceneObject::Create("landed grenade");
        o->transform()->SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        auto* r = o->AddComponent<ReturnPTPGrenade>();
        r->TimeToExplosion = 3;
        r->Weapon = SceneObject::Create("throw-back weapon", o->transform())->AddComponent<Weapon_PTPGrenade>();
        return r;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : ProductAnalyticsSdk::Buffered()) names.push_back(e.name);
        return names;
    }
};

TEST_F(NearbyWeaponsTest, AGrenadeWithinReachIsTakenFromTheButtonWithItsEventAndOneOutOfReachIsNot) {
    Engine::RunFrames(2);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    scanner->OnClickGrenadeButton();  // nothing landed: no event, nothing taken
    EXPECT_TRUE(Events().empty());

    ReturnPTPGrenade* far = LandedGrenade(rig.root->transform()->position() + Vector3{0, 0.1f, 6});
    Engine::RunFrames(2);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    scanner->OnClickGrenadeButton();
    EXPECT_TRUE(Events().empty());
    Destroy(far->gameObject());

    ReturnPTPGrenade* near = LandedGrenade(rig.root->transform()->position() + Vector3{0.5f, 0.1f, 1});
    Weapon_PTPGrenade* weapon = near->Weapon.Get();
    Engine::RunFrames(2);
    ASSERT_TRUE(back->gameObject()->activeSelf());
    EXPECT_EQ(scanner->NearbyReturnGrenade(), near);
    scanner->OnClickGrenadeButton();
    // The event carries no placement.
    const auto sent = ProductAnalyticsSdk::Buffered();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "PlayerThrowbackGreande");
    EXPECT_TRUE(sent[0].parameters.empty());
    // The player's hands take the grenade's weapon.
    Ref<Weapon_PTPGrenade> taken = weapon;
    EXPECT_TRUE(Engine::RunUntil([&] { return rig.hub->WeaponController->SelectedWeapon.Get() == taken.Get(); }, 120));
    ASSERT_TRUE(taken);
}

TEST_F(NearbyWeaponsTest, AGrenadeBeyondTheLastPickupButtonStillGetsTheThrowBackButton) {
    // Two pick-up buttons, as a level with loose weapons places them, and two things at the player's feet
    // that take the sweep's first hits before the grenade lying further along it.
    scanner->ScanAllWeapons = true;
    {
        CreationBatch batch;
        for (int i = 0; i < 2; ++i) {
            auto* b = Box("PickupButton", controls->transform(), {200, 300.0f + 140.0f * static_cast<float>(i)},
                          {300, 100}, true)->gameObject()->AddComponent<Button>();
            scanner->Buttons.emplace_back(b);
            auto* crate = SceneObject::Create("crate");
            crate->transform()->SetPosition(rig.root->transform()->position() + Vector3{0.3f * static_cast<float>(i), 0.2f, 0.5f});
            crate->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        }
    }
    ReturnPTPGrenade* near = LandedGrenade(rig.root->transform()->position() + Vector3{0, 4, 0});
    Engine::RunFrames(2);
    EXPECT_EQ(scanner->NearbyReturnGrenade(), near);
    EXPECT_TRUE(back->gameObject()->activeSelf());
    for (const auto& b : scanner->Buttons) EXPECT_FALSE(b->gameObject()->activeSelf());
}
