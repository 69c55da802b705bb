/*
 * Builds crosshair, hit marker and inventory bar out of bare scene objects and checks what they
 * show as shots, hits and slot choices reach them. The cases call the views directly or fire a
 * rifle's ShootEvent, then step the engine by counted frames, 60 to the second, so timings are
 * checked as frame counts. Where a component needs its fields on waking, a CreationBatch holds
 * Awake back until they are set.
 */
#include <any>
#include <string>

#include "ControlsFixture.h"
#include "actors/hud/CrosshairHitIndicator.h"
#include "actors/hud/DefaultCrosshairView.h"
#include "actors/hud/PlayerInventorySlotWeaponView.h"
#include "actors/hud/PlayerInventoryView.h"

namespace {
class HudTest : public ControlsTest {};
}  // namespace

TEST_F(HudTest, CrosshairSpreadsWithFireAndFollowsTheSelectedWeapon) {
    auto* image = Box("Crosshair", canvas->transform(), {500, 400}, {20, 20}, true)->gameObject()->GetComponent<Image>();
    DefaultCrosshairView* view = nullptr;
    {
        CreationBatch batch;
        view = image->gameObject()->AddComponent<DefaultCrosshairView>();
        view->View = image;
    }
    // A second instance of the same template, so that its ShootEvent can be told apart from the
    // first rifle's.
    auto* other = Instantiate("Rifle")->GetComponent<TemplateRifle>();
    view->SetWeapon(rifle);
    for (int i = 0; i < 10; ++i) rifle->ShootEvent.Invoke();
    EXPECT_NEAR(view->SizeFactor(), 0.3f + 1 + 2, 1e-4f);  // full spread plus a fresh pulse
    Engine::RunFrames(1);
    // The width is the box's own 20 times the factor, 20 * 3.3 = 66, so the first frame has to
    // show the burst before any decay.
    EXPECT_NEAR(image->rectTransform()->sizeDelta().x, 20 * 3.3f, 1e-3f);
    Engine::RunFrames(60);  // the pulse is gone, the spread has lost one second
    EXPECT_NEAR(view->SizeFactor(), 1 + 2 * 0.0f, 0.05f);

    // The view has to drop its listener on the first rifle here, or the shot below would pulse it.
    view->SetWeapon(other);
    rifle->ShootEvent.Invoke();
    EXPECT_NEAR(view->SizeFactor(), 1, 0.05f) << "shots of the old weapon no longer pulse";
    other->ShootEvent.Invoke();
    // A pulse alone would give 1 + 0.3 = 1.3; a value above that shows that the shot widened the
    // spread too.
    EXPECT_GT(view->SizeFactor(), 1.3f);
}

TEST_F(HudTest, HitIndicatorShowsForThePlayerOnlyAndIsNotProlonged) {
    auto* marker = SceneObject::Create("Marker");
    CrosshairHitIndicator* hits = nullptr;
    {
        CreationBatch batch;
        hits = SceneObject::Create("Hits")->AddComponent<CrosshairHitIndicator>();
        hits->Indicator = marker;
        hits->Delay = 0.5f;
    }
    // Nothing in the test switches the marker off, so the indicator has to hide it as it wakes.
    EXPECT_FALSE(marker->activeSelf());
    EventValues enemy{std::string("Enemy")}, player{std::string("Player")};
    hits->OnHit("hit", nullptr);
    hits->OnHit("hit", &enemy);
    Engine::RunFrames(1);
    EXPECT_FALSE(marker->activeSelf());
    hits->OnHit("hit", &player);
    EXPECT_TRUE(marker->activeSelf());
    // The 0.5 s delay is 30 frames. The second hit comes at frame 20 and the check at 34: past 30,
    // so the marker is off, while a restarted wait would have kept it on until 50.
    Engine::RunFrames(20);
    hits->OnHit("hit", &player);  // during the wait: not prolonged
    Engine::RunFrames(14);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(HudTest, SlotBarFillsHidesMarksAndFadesWhileLocked) {
    auto* grenade = Instantiate("Rifle")->GetComponent<TemplateRifle>();
    grenade->Key = "Gun2";
    rig.inventory->SetToSlot(2, grenade, true);
    PlayerInventoryView* bar = nullptr;
    PlayerInventorySlotView* views[4] = {};
    {
        CreationBatch batch;
        RectTransform* barRect = Box("Bar", canvas->transform(), {500, 60}, {400, 80}, false);
        for (int i = 0; i < 4; ++i) {
            RectTransform* slot = Box("Slot", barRect->transform(), {350.0f + 100 * i, 60}, {90, 70}, true);
            // The two view types convert to their base but not to each other, so one branch is
            // cast to give the conditional a common type.
            PlayerInventorySlotView* v = i < 2 ? static_cast<PlayerInventorySlotView*>(slot->gameObject()->AddComponent<PlayerInventorySlotWeaponView>())
                                               : slot->gameObject()->AddComponent<PlayerInventorySlotGrenadeView>();
            auto* frame = Box("Selected", slot->transform(), {350.0f + 100 * i, 60}, {90, 70}, true);
            auto* next = Box("Next", slot->transform(), {350.0f + 100 * i, 60}, {90, 70}, true);
            v->SelectedFrame = frame->gameObject()->GetComponent<Image>();
            v->NextSelectedFrame = next->gameObject()->GetComponent<Image>();
            views[i] = v;
        }
        barRect->gameObject()->AddComponent<CanvasGroup>();
        bar = barRect->gameObject()->AddComponent<PlayerInventoryView>();
        // The index is the inventory slot number: view 2 shows the rifle put in slot 2, and
        // SelectSlot(2) marks that same view.
        bar->SlotsViews = {views[0], views[1], views[2], views[3]};
    }
    Engine::RunFrames(1);
    EXPECT_TRUE(views[0]->gameObject()->activeSelf());
    EXPECT_FALSE(views[1]->gameObject()->activeSelf()) << "an empty slot hides its view";
    EXPECT_TRUE(views[2]->gameObject()->activeSelf());

    SelectRifle();
    EXPECT_TRUE(views[0]->IsSelected());
    EXPECT_FALSE(views[2]->IsSelected());

    // A tap the equip controller refuses marks nothing.
    rig.hub->EquipController->CanSwapWeapon = false;
    bar->SelectSlot(2);
    EXPECT_FALSE(views[2]->NextSelectedFrame->gameObject()->activeSelf());
    // Alpha falls from 1 by 0.3 * 2 = 0.6 to 0.4. One frame moves it by 2/60, about 0.033, which
    // is more than the tolerance, so the frame count has to be exact.
    Engine::RunFrames(18);  // 0.3 s at speed 2
    auto* group = bar->GetComponent<CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0.4f, 0.02f);
    EXPECT_FALSE(group->interactable);
    // No frame runs between lifting the lock and the tap, so the mark follows the controller's
    // flag at that moment and not the group, which is still faded.
    rig.hub->EquipController->CanSwapWeapon = true;
    bar->SelectSlot(2);
    EXPECT_TRUE(views[2]->NextSelectedFrame->gameObject()->activeSelf());
    EXPECT_FALSE(views[0]->NextSelectedFrame->gameObject()->activeSelf());
}

TEST_F(HudTest, MissingCatalogueEntryWarnsOncePerSetData) {
    auto* o = SceneObject::Create("Slot");
    auto* v = o->AddComponent<PlayerInventorySlotWeaponView>();
    LogCapture capture;
    rifle->Key = "NotInCatalogue";
    v->SetData(rifle);
    // If the empty key warned, the shorter search text below would count it as a second match.
    rifle->Key = "";
    v->SetData(rifle);
    EXPECT_EQ(capture.Count("ItemData not found: NotInCatalogue"), 1);
    EXPECT_EQ(capture.Count("ItemData not found"), 1) << "an empty key warns nothing";
}

// The stand's machine gun is handed to the player but is not a catalogue item: slot and crosshair show it
// without asking the catalogue, so nothing is logged and its rounds are still shown.
TEST_F(HudTest, GunOnAStandIsShownWithoutACatalogueLookup) {
    auto* o = SceneObject::Create("Slot");
    auto* bullets = SceneObject::Create("Bullets", o->transform())->AddComponent<Text>();
    auto* v = o->AddComponent<PlayerInventorySlotWeaponView>();
    v->Bullets = bullets;
    auto* crosshair = SceneObject::Create("Crosshair")->AddComponent<DefaultCrosshairView>();
    LogCapture capture;
    // Key and flag both have to be set before SetData and SetWeapon read them; with the flag off,
    // this key would go to the catalogue and be reported.
    rifle->Key = "Weapon_MountedMG";
    rifle->WeaponOnStand = true;
    v->SetData(rifle);
    crosshair->SetWeapon(rifle);
    EXPECT_EQ(capture.Count("not found"), 0);
    EXPECT_EQ(bullets->text, std::to_string(rifle->Bullets()));
}
