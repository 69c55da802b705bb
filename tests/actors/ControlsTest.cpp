/*
 * Drives the on-screen fire, aim, reload and aid kit controls and checks what reaches the player's
 * input flags, the crosshair and the target selection. Some tests call the control methods
 * directly with hand-built pointer events; others simulate fingers, so the press travels through
 * the UI before the controls see it. The fixture shares one HUD, camera and player rig, and a test
 * selects the rifle or makes the controls ready first when its subject depends on that. Changes
 * are mostly read back after a frame or step has run, since the flags, the drawn crosshair and the
 * selected target are refreshed per frame.
 */
#include "ControlsFixture.h"
#include "characters/HumanoidMotion.h"
#include "frame/player/PlayerEquipmentData.h"

// The aim point lies on the ray through the crosshair pixel. Three outcomes are covered: 100 units
// along the ray when nothing is hit, 4 units along it when cover stands close by, and the hit
// point itself for a wall farther off.
TEST_F(ControlsTest, CrosshairRayAimsPastNearCoverAndFarOnAMiss) {
    const Vector2 centre{500, 400};
    const Ray ray = camera->ScreenPointToRay({centre.x, centre.y, 0});
    EXPECT_LT(Vector3::Distance(controls->CalculateCrosshairWorldTarget(centre), ray.GetPoint(100)), 1e-3f);

    auto* wall = SceneObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 2.5f});  // its face 2 m ahead of the player
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    EXPECT_LT(Vector3::Distance(controls->CalculateCrosshairWorldTarget(centre), ray.GetPoint(4)), 1e-3f);

    // The box is 1 deep, so a centre at z = 10.5 puts its near face at z = 10, where the ray is
    // expected to stop.
    wall->transform()->SetPosition({0, 1.5f, 10.5f});
    EXPECT_NEAR(controls->CalculateCrosshairWorldTarget(centre).z, 10, 1e-3f);

    // Triggers and the ignored layers let the ray through.
    wall->GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_LT(Vector3::Distance(controls->CalculateCrosshairWorldTarget(centre), ray.GetPoint(100)), 1e-3f);
    // The collider is made solid again first, so that the layer mask alone decides the next
    // result. Layer 5 corresponds to the mask bit 1 << 5.
    wall->GetComponent<BoxCollider>()->isTrigger = false;
    wall->layer = 5;
    controls->IgnoredLayer = 1 << 5;
    EXPECT_LT(Vector3::Distance(controls->CalculateCrosshairWorldTarget(centre), ray.GetPoint(100)), 1e-3f);
}

// The fire button is a held state that is turned into LookOut and Shooting frame by frame, and it
// does so only while a weapon is selected. Releasing the button lowers both flags on the next
// frame, and disabling the controls ends a held press.
TEST_F(ControlsTest, FireFlagsNeedAWeaponAndReleaseOnDisable) {
    HumanoidInput* input = rig.hub->Input.Get();
    // The two flags start with opposite values, so setting both or clearing both without a weapon
    // would fail one of the checks below.
    input->LookOut = true;  // as a previous frame left them
    input->Shooting = false;
    controls->DownShootButton();
    Engine::RunFrames(1);
    EXPECT_TRUE(input->LookOut);
    EXPECT_FALSE(input->Shooting) << "no weapon: the flags stay as they were";

    // The button has been down since before the rifle was selected, so the flags rise without a
    // second press.
    SelectRifle();
    EXPECT_TRUE(input->LookOut);
    EXPECT_TRUE(input->Shooting);
    controls->UpShootButton();
    Engine::RunFrames(1);
    EXPECT_FALSE(input->LookOut);
    EXPECT_FALSE(input->Shooting);

    controls->DownShootButton();
    // No release is sent here. The controls must drop the held press themselves, or firing would
    // resume when they are enabled again.
    controls->SetEnabled(false);
    EXPECT_FALSE(controls->ShootingInput());
}

// Fire and aim belong to separate fingers: dragging one must not release the other, and lifting
// the fire finger must not move the crosshair back. A step follows each press so that the UI
// handles it before the next one.
TEST_F(ControlsTest, TwoFingersFireHeldWhileTheCrosshairIsDragged) {
    SelectRifle();
    Ready(true);
    HumanoidInput* input = rig.hub->Input.Get();

    Input::SimulatePointerDown(FireFinger, firePoint);
    Engine::Step();
    const Vector2 start{450, 380};
    Input::SimulatePointerDown(AimFinger, start);
    Engine::Step();
    EXPECT_TRUE(input->Shooting);
    const Vector2 before = CrosshairScreen();
    DragFinger(AimFinger, start, start + Vector2{100, 50}, 10);
    Engine::Step();
    EXPECT_TRUE(input->Shooting) << "the fire finger is still down";
    EXPECT_TRUE(input->LookOut);
    // The finger travels 100 px across and 50 px up. The crosshair may lose a little to the drag
    // threshold but must not outrun the finger, and its rise stays about half its sideways move.
    const Vector2 moved = CrosshairScreen() - before;
    EXPECT_GT(moved.x, 60);  // the drag threshold eats the first few pixels
    EXPECT_LE(moved.x, 100.5f);
    EXPECT_NEAR(moved.y, moved.x * 0.5f, 6);
    // The aim point follows the crosshair's world target.
    EXPECT_LT(Vector3::Distance(rig.hub->IK->LookAtPoint->position(), controls->CrosshairTargetWorldPosition()), 1e-4f);

    Input::SimulatePointerUp(FireFinger, firePoint);
    Engine::Step();
    Engine::Step();
    EXPECT_FALSE(input->Shooting);
    EXPECT_GT(CrosshairScreen().x, before.x + 60) << "releasing fire keeps the crosshair where it was dragged";

    // Dragged past the zone, the crosshair stops at its edge.
    DragFinger(AimFinger, start + Vector2{100, 50}, start + Vector2{700, 50}, 10);
    // The zone is 600 px wide around x = 500, so its right edge is at 500 + 300 = 800, although
    // the finger went on for another 600 px.
    EXPECT_NEAR(CrosshairScreen().x, 800, 0.5f);
    Input::SimulatePointerUp(AimFinger, start + Vector2{700, 50});
    Engine::Step();
}

// The normal drag adds the event's delta and clamps the result to the zone. The slow drag first
// measures how far the finger is from where it was pressed, and then moves the crosshair by half
// the delta.
TEST_F(ControlsTest, ClampScalesWithTheCanvasAndSlowDragWaitsForThreshold) {
    Ready(true);
    PointerEventData e;
    // A delta far larger than the zone lands in its lower right corner: 300 px right of and 200 px
    // below the centre at (500, 400).
    e.delta = {2000, -2000};
    controls->UpdateCrosshairZone(e);
    EXPECT_NEAR(controls->CrosshairScreenPoint().x, 800, 1e-3f);
    EXPECT_NEAR(controls->CrosshairScreenPoint().y, 200, 1e-3f);

    // The slow drag starts past 1 inch (160 px at 160 dpi); the crossing event moves nothing.
    Engine::RunFrames(1);
    const Vector2 root = CrosshairScreen();
    e.position = {500, 400};
    // The press position is what the threshold is measured from. The finger at x = 650 is 150 px
    // away, still short of 160, while 661 is 161 px away and starts the drag.
    controls->UpdateCrosshairZoneDown(e);
    e.delta = {50, 0};
    e.position = {650, 400};
    controls->UpdateSlowCrosshairZone(e);
    EXPECT_FALSE(controls->IsDragging());
    e.position = {661, 400};
    controls->UpdateSlowCrosshairZone(e);
    EXPECT_TRUE(controls->IsDragging());
    EXPECT_NEAR(controls->CrosshairScreenPoint().x, root.x, 1e-3f);
    // The crosshair rests on the right edge, so the delta points left, where the clamp does not
    // interfere. Half of 40 gives the 20 px checked below.
    e.delta = {-40, 0};
    controls->UpdateSlowCrosshairZone(e);
    EXPECT_NEAR(controls->CrosshairScreenPoint().x, root.x - 20, 1e-2f);
}

TEST_F(ControlsTest, ZoneClampUsesTheScalerScale) {
    // The same zone on a canvas scaled by 0.5 covers half the pixels.
    DestroyImmediate(canvas->gameObject());
    BuildHud(0.5f);
    Engine::RunFrames(1);
    Ready(true);
    PointerEventData e;
    e.delta = {2000, 0};
    controls->UpdateCrosshairZone(e);
    // The centre is read from the rebuilt zone. The zone is 600 units wide, which is 300 px at
    // scale 0.5, so the edge lies 150 px from the centre.
    const float centreX = zone->position().x;
    EXPECT_NEAR(controls->CrosshairScreenPoint().x, centreX + 600 * 0.5f * 0.5f, 1e-2f);
}

// A selected target is kept against a rival that is just slightly nearer, so the selection does
// not flicker between two at a similar distance. The rival starts about 9.65 m away against 10 m,
// a gain of 0.35 m that is not enough; at 9.4 m the gain is 0.6 m and it takes over.
TEST_F(ControlsTest, AutoAimKeepsTheHeldTargetUnlessARivalIsClearlyNearer) {
    SelectRifle();
    Ready(true);
    auto* far = Target("far", {0, 0, 10});
    auto* rival = Target("rival", {1, 0, 9.6f});
    Engine::RunFrames(1);
    EXPECT_EQ(controls->SelectedTarget(), far);
    EXPECT_TRUE(far->IsSelected);
    EXPECT_FALSE(controls->TargetSelectedFromUser());

    // The x offset is solved from the wanted distance: with z = 9.3, x must be about 1.37 for the
    // length to be 9.4.
    rival->transform()->SetPosition({std::sqrt(9.4f * 9.4f - 9.3f * 9.3f), 0, 9.3f});  // 9.4 m away
    Engine::RunFrames(1);
    EXPECT_EQ(controls->SelectedTarget(), rival);
    EXPECT_FALSE(far->IsSelected);

    // The crosshair eases onto the selected target's aim point.
    Engine::RunFrames(90);
    const Vector3 aim = camera->WorldToScreenPoint(rival->AimTransform()->position());
    EXPECT_LT(Vector2::Distance(CrosshairScreen(), {aim.x, aim.y}), 2);

    // One that does not auto-aim is selected but not followed.
    rival->AutoAiming = false;
    const Vector2 rest = CrosshairScreen();
    rival->transform()->SetPosition({2, 2, 9.3f});
    Engine::RunFrames(30);
    EXPECT_EQ(controls->SelectedTarget(), rival);
    EXPECT_LT(Vector2::Distance(CrosshairScreen(), rest), 0.5f);
}

// A target picked by dragging the crosshair onto it outranks the automatic choice by distance, and
// holds until that target is disabled. Then the selection falls back to the nearer one and the
// user flag clears.
TEST_F(ControlsTest, DraggedOntoTargetStaysUntilItDies) {
    SelectRifle();
    Ready(true);
    auto* near = Target("near", {0, 0, 5});
    near->AutoAiming = false;  // keeps the crosshair in the middle while the finger travels
    auto* picked = Target("picked", {0, 1.5f, 30});  // straight ahead, under the crosshair
    Engine::RunFrames(1);
    ASSERT_EQ(controls->SelectedTarget(), near);

    // A slow drag puts the crosshair over the far target.
    slowDrag = true;
    // The crosshair goes back to the middle, where the picked target lies. The 180 px drag passes
    // the 160 px threshold only near its end, and the slow drag halves what remains, so the
    // crosshair hardly leaves that spot.
    controls->ResetCrosshairToCenter();
    Engine::RunFrames(1);
    Input::SimulatePointerDown(AimFinger, {400, 300});
    Engine::Step();
    DragFinger(AimFinger, {400, 300}, {400, 480}, 6);
    ASSERT_TRUE(controls->IsDragging());
    Engine::Step();
    EXPECT_EQ(controls->SelectedTarget(), picked);
    EXPECT_TRUE(controls->TargetSelectedFromUser());
    EXPECT_FALSE(near->IsSelected);
    Input::SimulatePointerUp(AimFinger, {400, 480});
    controls->UpShootButton();  // the drag ends with the fire release
    Engine::RunFrames(5);
    EXPECT_EQ(controls->SelectedTarget(), picked) << "the user's choice beats a nearer target";

    picked->DisableTarget();
    Engine::RunFrames(1);
    EXPECT_EQ(controls->SelectedTarget(), near);
    EXPECT_FALSE(controls->TargetSelectedFromUser());
}

TEST_F(ControlsTest, NotReadyRecentresEveryFrameAndHidesTheZone) {
    Ready(true);
    PointerEventData e;
    // From the centre this moves the crosshair to (700, 500), well away from where it must return
    // once the controls are no longer ready.
    e.delta = {200, 100};
    controls->UpdateCrosshairZone(e);
    Engine::RunFrames(1);
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_GT(CrosshairScreen().x, 650);
    Ready(false);
    Engine::RunFrames(2);
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    EXPECT_NEAR(controls->CrosshairScreenPoint().x, 500, 1e-3f);
    EXPECT_NEAR(CrosshairScreen().x, 500, 0.5f);
    EXPECT_NEAR(CrosshairScreen().y, 400, 0.5f);
}

// Each shot adds 0.1 to the pump value up to a cap of 0.25. Letting go of the fire button or
// starting a reload sets it back to zero. The weapon's events are raised by hand, so no real
// shooting or reloading is needed.
TEST_F(ControlsTest, RecoilPumpCapsAndResetsOnReleaseAndReload) {
    SelectRifle();
    controls->DownShootButton();
    // Five shots would add up to 0.5, so this runs into the cap.
    for (int i = 0; i < 5; ++i) rifle->ShootEvent.Invoke();
    EXPECT_FLOAT_EQ(controls->PumpValue(), 0.25f);
    controls->UpShootButton();
    EXPECT_FLOAT_EQ(controls->PumpValue(), 0);
    rifle->ShootEvent.Invoke();
    EXPECT_FLOAT_EQ(controls->PumpValue(), 0.1f);
    rifle->StartReloadEvent.Invoke();
    EXPECT_FLOAT_EQ(controls->PumpValue(), 0);
}

// A reload press is refused while the player moves. An aid kit is spent only if one is left and
// the player is alive, and the button's label shows the remaining count even when nothing was
// used.
TEST_F(ControlsTest, ReloadWaitsForStandingAndAidKitHealsByItsParameter) {
    SelectRifle();
    rifle->SetBullets(3);
    rig.hub->Motion->IsMoving = true;
    controls->DownReloadButton();
    EXPECT_FALSE(rig.hub->WeaponController->IsReloading);
    rig.hub->Motion->IsMoving = false;
    controls->DownReloadButton();
    EXPECT_TRUE(rig.hub->WeaponController->IsReloading);

    rig.health->SetHealth(40);
    PlayerEquipmentData::SetItemCount(PlayerControllsUI::AidKitKey, 0);
    controls->OnAIDKitUse();
    EXPECT_FLOAT_EQ(rig.health->Health(), 40);
    EXPECT_EQ(aidButton->Bullets->text, "0");
    PlayerEquipmentData::SetItemCount(PlayerControllsUI::AidKitKey, 2);
    controls->OnAIDKitUse();
    // The kit heals 30 points, from 40 to 70, and one of the two kits is taken from the stored
    // count.
    EXPECT_FLOAT_EQ(rig.health->Health(), 70);
    EXPECT_EQ(PlayerEquipmentData::GetItemCount(PlayerControllsUI::AidKitKey), 1);
    EXPECT_EQ(aidButton->Bullets->text, "1");

    // Not spent on a dead player.
    rig.health->Kill();
    controls->OnAIDKitUse();
    EXPECT_EQ(PlayerEquipmentData::GetItemCount(PlayerControllsUI::AidKitKey), 1);
}

TEST_F(ControlsTest, ReloadButtonAndCancelAreaFollowTheWeapon) {
    auto* reloadButton = Box("Reload", canvas->transform(), {800, 100}, {60, 60}, true)->gameObject()->AddComponent<Button>();
    // The button is handed over before a weapon is selected, so that the selection is what has to
    // show it.
    controls->ReloadButton = reloadButton;
    EXPECT_FALSE(cancelArea->gameObject()->activeSelf());
    SelectRifle();
    EXPECT_TRUE(reloadButton->gameObject()->activeSelf());
    EXPECT_FALSE(cancelArea->gameObject()->activeSelf()) << "a rifle is not thrown";
}
