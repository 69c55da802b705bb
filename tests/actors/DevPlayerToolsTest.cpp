// The test-scene tools on the player: outfit and weapon pickers, the reload clip swap, way points by key
// and by right click, the point under the mouse and the mouse look.
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "TestCatalogue.h"
#include "actors/player/Dev_AllWeaponSelector.h"
#include "actors/player/Dev_PlayerOutfitChanger.h"
#include "actors/player/LookAtMouseController.h"
#include "actors/player/ManualWayPointSelection.h"
#include "actors/player/MouseLook.h"
#include "actors/player/PlayerAnimatorTest.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/player/PlayerMotionTest.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"

namespace {
// Sets up a player rig together with a catalogue that also holds a grenade, and offers helpers for
// key presses and for reading where the player is headed. The catalogue is shared by tests outside
// this class, so it is put back afterwards.
class DevPlayerToolsTest : public ActorsTest {
protected:
    PlayerRig rig;
    PlayerEquipmentData* record = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        InstallTestCatalogue();
        // The test catalogue and a hand grenade.
        Resources::AddInMemory("DevTest/Grenade",
                               R"({"$type":"RifleWeaponDataSO","Key":"Weapon_Grenade","ObjectTemplate":"Combat/FragWeapon"})");
        // This list takes the place of the plain test list, so it repeats the ordinary items and
        // adds the grenade. The database is loaded again afterwards, before the singletons and the
        // rig are made.
        Resources::AddInMemory("ItemsDatabase", R"({"$type":"ItemsDatabaseSO","Items":["ActorsTest/Gun","ActorsTest/Gun2",
            "ActorsTest/Rock","ActorsTest/Helmet","ActorsTest/Vest","ActorsTest/Aid","DevTest/Grenade"]})");
        ItemsDatabase::Load();
        PlaceFrameSingletons();
        // The user data instance is read after the frame singletons have been placed, and the rig
        // is built last, once catalogue and record are there.
        record = UserData::Instance->EquipmentData.Get();
        rig = MakePlayerRig();
    }
    void TearDown() override {
        InstallTestCatalogue();  // the catalogue the other player tests expect
        ActorsTest::TearDown();
    }
    static Dropdown* MakeDropdown(const std::string& name) {
        auto* o = SceneObject::Create(name);
        RectTransform::Ensure(o);
        return o->AddComponent<Dropdown>();
    }
    // A step follows both the press and the release. The first lets the tools see the key go down;
    // the second makes a later press of the same key count as a new one.
    static void Press(KeyCode key) {
        Input::SimulateKey(key, true);
        Engine::Step();
        Input::SimulateKey(key, false);
        Engine::Step();
    }
    // Where the player is being sent: the way point still waiting for the rig, else the motion's target.
    WayPoint* Going() const {
        if (WayPoint* p = rig.hub->PendingWayPoint()) return p;
        // The result is null when the rig has no motion yet, or when its motion has no target.
        return rig.hub->Motion ? rig.hub->Motion->Target.Get() : nullptr;
    }
};
}  // namespace

// Picking a weapon in the dropdown puts it in slot 0, moves the weapon that was there to slot 1
// and destroys what slot 1 held. With a fixed slot set, that slot alone is replaced.
TEST_F(DevPlayerToolsTest, WeaponPickerShiftsThePreviousChoiceToSlotOneAndFillsGrenades) {
    PlayerEquipmentLoader* loader = nullptr;
    Dev_AllWeaponSelector* selector = nullptr;
    Dropdown* dropdown = MakeDropdown("Weapons");
    {
        // The loader and the picker refer to each other's objects, so their fields are filled in
        // while the batch is open and before any frame runs.
        CreationBatch batch;
        loader = rig.root->AddComponent<PlayerEquipmentLoader>();
        loader->Inventory = rig.inventory;
        loader->LoadSource = PlayerEquipmentLoader::LoadSources::Keys;
        loader->KeyFirst = "Gun2";
        loader->KeySecond = "Gun2";
        selector = SceneObject::Create("Picker")->AddComponent<Dev_AllWeaponSelector>();
        selector->WeaponOwner = rig.hub;
        selector->EquipmentLoader = loader;
        selector->WeaponsDropDown = dropdown;
    }
    // The reference is kept so that it can be tested after the swap: it reads as empty once its
    // object has been destroyed.
    Ref<SceneObject> oldSecond = rig.inventory->ItemAt(1)->gameObject();
    Engine::RunFrames(2);  // Start: the options, and option 0 applied
    std::vector<std::string> options;
    for (auto& o : dropdown->options) options.push_back(o.text);
    // Weapons alone are offered, in catalogue order. The rock, the helmet, the vest and the aid
    // kit from the same list are left out.
    EXPECT_EQ(options, (std::vector<std::string>{"Gun", "Gun2", "Weapon_Grenade"}));
    EXPECT_EQ(rig.KeyAt(0), "Gun");
    EXPECT_EQ(rig.KeyAt(1), "Gun2");
    EXPECT_FALSE(oldSecond) << "what was in slot 1 is destroyed";

    // The objects themselves are remembered, not just their keys. The check below can then tell
    // that the very same weapon object moved to slot 1, rather than a new one with an equal key.
    Ref<SceneObject> firstChoice = rig.inventory->ItemAt(0)->gameObject();
    Ref<SceneObject> shifted = rig.inventory->ItemAt(1)->gameObject();
    dropdown->SetValue(2);
    Engine::RunFrames(2);
    EXPECT_EQ(rig.KeyAt(0), "Weapon_Grenade");
    EXPECT_EQ(rig.inventory->ItemAt(1)->gameObject(), firstChoice.Get()) << "the previous choice moves to slot 1";
    EXPECT_FALSE(shifted);
    auto* grenade = dynamic_cast<Weapon_Grenade*>(rig.inventory->ItemAt(0));
    ASSERT_NE(grenade, nullptr);
    // A picked grenade gets a custom count of 100, and the count it reports follows that value.
    EXPECT_EQ(grenade->CustomCount, 100);
    EXPECT_EQ(grenade->Count(), 100);
    // Changing the weapon in hand takes some time, so the test waits up to 300 frames for the
    // grenade to become the selected one.
    ASSERT_TRUE(Engine::RunUntil([&] { return rig.hub->EquipController->SelectedWeapon() == grenade; }, 300));

    // A fixed slot: only that slot changes.
    selector->Slot = 1;
    // Option 1 is Gun2. It goes to slot 1 and the grenade stays in slot 0, with no shifting this
    // time.
    selector->OnSelectWeapon(1);
    Engine::RunFrames(2);
    EXPECT_EQ(rig.KeyAt(0), "Weapon_Grenade");
    EXPECT_EQ(rig.KeyAt(1), "Gun2");
}

// Each dropdown lists NONE followed by the catalogue items for its body part, and starts on what
// the selected character wears. A later change is written to the player's record, where NONE
// becomes an empty key.
TEST_F(DevPlayerToolsTest, OutfitPickersListTheCatalogueSelectWhatIsWornAndDressThePlayer) {
    CharacterData& worn = record->GetSelectedCharacter();
    worn.EquipHead = "Helmet";
    worn.EquipBody = "RetiredVest";  // not in the catalogue: the dropdown shows NONE
    auto* player = rig.root->AddComponent<PlayerHumanoid>();
    Dev_PlayerOutfitChanger* changer = nullptr;
    Dropdown *head = MakeDropdown("Head"), *body = MakeDropdown("Body"), *wrist = MakeDropdown("Wrist");
    {
        CreationBatch batch;
        changer = SceneObject::Create("Outfits")->AddComponent<Dev_PlayerOutfitChanger>();
        changer->Player = player;
        changer->DropdownHead = head;
        changer->DropdownBody = body;
        changer->DropdownWrist = wrist;
    }
    std::vector<int> events;
    // The listener is attached before the first frame, so it would catch an event raised while the
    // dropdowns are being filled. Such an event would act like a choice by the user.
    head->onValueChanged.AddListener([&](int v) { events.push_back(v); });
    Engine::RunFrames(2);
    // The head and body lists have NONE and one item each. The wrist list has NONE alone, as the
    // catalogue holds nothing for the wrist.
    ASSERT_EQ(head->options.size(), 2u);
    EXPECT_EQ(head->options[0].text, "NONE");
    EXPECT_EQ(head->options[1].text, "Helmet");
    EXPECT_EQ(body->options.size(), 2u);
    EXPECT_EQ(wrist->options.size(), 1u);
    EXPECT_EQ(head->value(), 1);
    EXPECT_EQ(body->value(), 0);
    EXPECT_TRUE(events.empty()) << "selected without raising the change";

    body->SetValue(1);
    EXPECT_EQ(record->GetSelectedCharacter().EquipBody, "Vest");
    head->SetValue(0);
    EXPECT_EQ(record->GetSelectedCharacter().EquipHead, "") << "NONE takes the part off";

    LogCapture log;
    changer->PrintOutfits();
    EXPECT_EQ(log.Entries().size(), 2u);
}

// The H key switches between two reload clips and puts the chosen one into the controller under
// the state's clip name. The clips have lengths 1, 2 and 3, so the length alone tells which one is
// in place.
TEST_F(DevPlayerToolsTest, HKeyTogglesTheHighCoverReloadClip) {
    auto* o = SceneObject::Create("Animated");
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJsonText(
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "CoverHi_ReloadR", "clip": {"length": 1}}]}]})", "Reloads"));
    auto* tool = o->AddComponent<PlayerAnimatorTest>();
    tool->GetAnimator = animator;
    auto clip = [](float length) {
        auto c = std::make_shared<AnimationClip>();
        c->length = length;
        return c;
    };
    tool->Reload1 = clip(2);
    tool->Reload2 = clip(3);
    Engine::RunFrames(2);
    // The controller and the clip are looked up anew on each call, so the result reflects the
    // current state even if the tool has exchanged either of them.
    auto reloadLength = [&] {
        const auto& c = *animator->runtimeAnimatorController();
        return c.clips[static_cast<size_t>(c.FindClip("CoverHi_ReloadR"))].length;
    };
    LogCapture log;
    Press(KeyCode::H);
    // The selection starts at index 0, so the first press goes to the second clip, of length 3,
    // and the next press wraps back to the first.
    EXPECT_EQ(tool->SelectedIndex, 1);
    EXPECT_EQ(reloadLength(), 3);
    Press(KeyCode::H);
    EXPECT_EQ(tool->SelectedIndex, 0);
    EXPECT_EQ(reloadLength(), 2);
    EXPECT_EQ(log.Count("Changed"), 2);
}

// Two ways of sending the player are covered: number keys bound to way point fields, and a right
// click on a way point in the scene. A key whose field is empty leaves the current destination
// alone.
TEST_F(DevPlayerToolsTest, NumberKeysAndARightClickSendThePlayerToWayPoints) {
    auto point = [](const char* name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        // The collider gives the click's ray something to hit; the number keys do not depend on
        // it.
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        return o->AddComponent<WayPoint>();
    };
    auto* keys = SceneObject::Create("Keys")->AddComponent<ManualWayPointSelection>();
    keys->Player = rig.hub;
    keys->Empty = point("Empty", {0, 0, 5});
    keys->SitRight = point("SitRight", {3, 0, 5});
    keys->EmptyEmpty = point("EmptyEmpty", {-3, 0, 5});
    Engine::RunFrames(2);
    struct Case {
        KeyCode key;
        WayPoint* target;
    };
    for (Case c : {Case{KeyCode::Alpha1, keys->Empty.Get()}, Case{KeyCode::Alpha5, keys->SitRight.Get()},
                   Case{KeyCode::Alpha0, keys->EmptyEmpty.Get()}}) {
        Press(c.key);
        EXPECT_EQ(Going(), c.target);
    }
    Press(KeyCode::Alpha2);  // StayLeft is not set in this scene: nothing changes
    EXPECT_EQ(Going(), keys->EmptyEmpty.Get());

    // The screen size is fixed before the world point is projected, so that the pixel computed
    // below matches the one the click is read at.
    Screen::SetSize(800, 600);
    auto* cam = SceneObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0.5f, -5});
    cam->AddComponent<Camera>();
    auto* clicks = SceneObject::Create("Clicks")->AddComponent<PlayerMotionTest>();
    clicks->Player = rig.hub;
    Engine::Step();
    // The click goes to the pixel where the Empty way point appears. The player was last sent to
    // EmptyEmpty, so a changed destination can come only from the click.
    Vector3 screen = cam->GetComponent<Camera>()->WorldToScreenPoint({0, 0, 5});
    Input::SimulateMouseMove({screen.x, screen.y});
    Input::SimulateMouseButton(1, true);
    Engine::Step();
    Input::SimulateMouseButton(1, false);
    Engine::Step();
    EXPECT_EQ(Going(), keys->Empty.Get());
}

// The first part places a point at a set distance under the mouse. The second turns the camera
// with the right button held, keeps both angles within their ranges and puts the look-at point
// where the screen centre meets the scene.
TEST_F(DevPlayerToolsTest, MousePointAndMouseLookFollowThePointerWithinTheirRanges) {
    Screen::SetSize(800, 600);
    auto* cam = SceneObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* fek = SceneObject::Create("Fek");
    auto* pointer = SceneObject::Create("Pointer")->AddComponent<LookAtMouseController>();
    pointer->FekPoint = fek->transform();
    pointer->FekDistance = 20;
    // This is the centre of the 800 by 600 screen, so the ray runs straight ahead. It starts at
    // the near plane, 0.3 in front of the camera, which makes 20 + 0.3 = 20.3.
    Input::SimulateMouseMove({400, 300});
    Engine::Step();
    EXPECT_LT(Vector3::Distance(fek->transform()->position(), {0, 0, 20.3f}), 0.05f) << "from the near plane";

    auto* wall = SceneObject::Create("Wall");
    // With a depth of 1 the wall's near face is at z = 11.5, the value expected for the look-at
    // point.
    wall->transform()->SetPosition({0, 0, 12});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    auto* lookAt = SceneObject::Create("LookAt");
    auto* look = cam->AddComponent<MouseLook>();
    look->PlayerLookat = lookAt->transform();
    look->Sensitivity = 1;
    look->HorizontalRange = {-20, 20};
    look->VerticalRange = {-10, 10};
    // Without the right button nothing turns.
    Input::SimulateMouseMove({500, 300});
    Engine::Step();
    EXPECT_EQ(cam->transform()->localEulerAngles(), Vector3(0, 0, 0));
    // The button goes down while the pointer rests at (500, 300), so the next move is measured
    // from there.
    Input::SimulateMouseButton(1, true);
    Engine::Step();
    EXPECT_NEAR(lookAt->transform()->position().z, 11.5f, 0.01f) << "the screen centre hits the wall";
    Input::SimulateMouseMove({550, 250});  // 5 right, 5 down at a tenth of the pixels
    Engine::Step();
    EXPECT_NEAR(look->rotationY, 5, 1e-3f);
    EXPECT_NEAR(look->rotationX, 5, 1e-3f);
    // Another 400 px would add 40 degrees to the 5 already turned, and the range stops it at 20.
    Input::SimulateMouseMove({950, 250});  // far right: held at the range
    Engine::Step();
    EXPECT_NEAR(look->rotationY, 20, 1e-3f);
    // Moving 900 px back asks for 90 degrees the other way, from 20 to -70, which is held at -20.
    // The check uses the angle difference because the stored value may be 340 instead of -20.
    Input::SimulateMouseMove({50, 250});  // and far left, across zero to the other end
    Engine::Step();
    EXPECT_NEAR(Mathf::DeltaAngle(0, look->rotationY), -20, 1e-3f);

    struct Case {
        float angle, min, max, expected;
    };
    // The clamp works on the angle's equivalent near zero but answers within the same full turn.
    // 350 means -10 and is kept; 300 means -60, becomes -20 and comes back as 340; -400 means -40
    // and comes back as -20 - 360 = -380.
    for (Case c : {Case{350, -20, 20, 350}, Case{300, -20, 20, 340}, Case{30, -20, 20, 20}, Case{-400, -20, 20, -380}})
        EXPECT_FLOAT_EQ(MouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}
