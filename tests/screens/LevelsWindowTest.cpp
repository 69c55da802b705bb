// The first level of each mission in a window under Xvfb, played with the mouse and Space as the README says:
// the HUD's controls are drawn (fire, reload, aid kit, the slots with their pictures, health, crosshair) over
// a drawn scene; Space holds the fire control while the mouse drags the crosshair; a reload and a grenade thrown
// back leave the HUD as it was; and in the first level the
// level-up popup and the win screen's claim are pressed with the mouse, with no hint left over them.
// RIDGELINE_KEEP_SHOTS=DIR keeps the screenshots to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/enemies/SimpleBot.h"
#include "app/Autoplay.h"
#include "combat/damage/DamageData.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "characters/HumanoidWeaponsController.h"
#include "content/templates/LevelCanvas.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"
#include "support/ScreenShot.h"
#include "support/XvfbRun.h"

namespace {
namespace N = LevelCanvasNames;

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

// A left click on the named control where a tap would reach it now.
bool Click(WindowRun& run, const char* root, const char* control, int settle = 30) {
    Vector2 at;
    if (!Autoplay::FindTapPoint(root, control, at)) return false;
    run.Click(at, settle);
    return true;
}

// A first-level hint panel on screen.
Transform* ShownHint() {
    for (SceneObject* o : AllSceneObjects())
        if (o->name == "TutorialCanvas" && o->activeInHierarchy())
            for (Transform* panel : o->transform()->children())
                if (Shown(panel)) return panel;
    return nullptr;
}

// A control drawn with its picture or caption: more than a plain box.
void ExpectDrawn(const Shot& shot, const char* name) {
    Transform* t = LevelHud(name);
    ASSERT_TRUE(t) << name << " is not on screen";
    EXPECT_GE(shot.Colours(ScreenRect(t)), 4) << name << " is blank";
}

Text* CaptionOf(Transform* t) {
    auto* text = t ? t->gameObject()->GetComponentInChildren<Text>() : nullptr;
    return text;
}

// The HUD after a reload with the mouse, and with an enemy grenade by the player's feet: the throw-back
// control shows its caption over the fuse, which runs down; the HUD comes back once it is thrown.
void ReloadAndThrowBack(WindowRun& run, const std::string& level) {
    Humanoid* player = LevelPlayer();
    ASSERT_NE(player, nullptr);
    Weapon* gun = player->WeaponController ? player->WeaponController->SelectedWeapon.Get() : nullptr;
    auto* magazine = dynamic_cast<IWeaponReloadable*>(gun);
    ASSERT_NE(magazine, nullptr) << level << ": the first gun has no magazine";
    magazine->SetBullets(1);
    ASSERT_TRUE(Click(run, N::Controls, N::Reload, 240));
    Shot reloaded = run.Look(level + "-reload");
    Text* count = CaptionOf(LevelHud("WeaponSlot0") ? LevelHud("WeaponSlot0")->FindDeep("Bullets") : nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(magazine->Bullets(), magazine->BulletMax()) << level << ": the reload did not fill the magazine";
    EXPECT_EQ(count->text, std::to_string(magazine->Bullets())) << level << ": the slot's count is not the magazine's";
    EXPECT_NE(LevelHud(N::Reload), nullptr) << level << ": the reload control went away";

    const Vector3 feet = player->transform()->position();
    SceneObject* landed = Instantiate("Combat/ReturnPTPGrenade");
    ASSERT_NE(landed, nullptr);
    auto* grenade = landed->GetComponent<ReturnPTPGrenade>();
    // Thrown by the nearest enemy, so the throw-back goes back to it.
    Transform* thrower = nullptr;
    auto consider = [&](Transform* t) {
        if (!thrower || Vector3::Distance(t->position(), feet) < Vector3::Distance(thrower->position(), feet)) thrower = t;
    };
    for (Humanoid* h : FindObjectsOfType<Humanoid>())
        if (h != player) consider(h->transform());
    for (SimpleBot* bot : FindObjectsOfType<SimpleBot>()) consider(bot->transform());
    ASSERT_NE(thrower, nullptr) << level << ": no enemy to throw the grenade";
    grenade->Weapon->SetCustomTarget(thrower);
    grenade->SetPoints(feet + Vector3{3, 1.5f, 3}, feet + Vector3{0.8f, 0.05f, 0.4f});
    grenade->Throw();
    ASSERT_TRUE(run.Until([] { return LevelHud("ThrowBackButton") != nullptr; }, 600)) << level << ": no throw-back control";
    run.Frames(60);  // a second of its three
    Shot close = run.Look(level + "-grenade");
    Transform* back = LevelHud("ThrowBackButton");
    const Rect r = ScreenRect(back);
    // The caption is drawn over the fuse, white; the spent top of the fuse shows the control's own orange.
    EXPECT_GT(close.Count(r, White), 40) << level << ": the throw-back caption is covered";
    const Rect top{r.x, r.y + r.height * 0.8f, r.width, r.height * 0.2f};
    EXPECT_GT(close.Count(top, [](const uint8_t* p) { return Near(p, Color(0.85f, 0.55f, 0.1f), 14); }), top.width * top.height / 2)
        << level << ": the fuse does not run down";
    ASSERT_TRUE(Click(run, N::Controls, "ThrowBackButton", 240));
    run.Look(level + "-thrown");
    EXPECT_EQ(LevelHud("ThrowBackButton"), nullptr) << level << ": the throw-back control stays";
    EXPECT_NE(LevelHud(N::Reload), nullptr) << level << ": the reload control did not come back";
    EXPECT_EQ(player->WeaponController->SelectedWeapon.Get(), gun) << level << ": the gun is not back in hand";
}

void LookAtTheLevel(WindowRun& run, const std::string& level) {
    SceneManager::LoadScene(level);
    Vector2 fire;
    ASSERT_TRUE(run.Until([&] {
        Scene* active = SceneManager::GetActiveScene();
        return active && active->name == level && Autoplay::FindTapPoint(N::Controls, N::Fire, fire);
    }, 2400))
        << level << ": the fire control never came up";
    run.Frames(30);
    Shot shot = run.Look(level);
    EXPECT_GT(shot.Colours({340, 200, 600, 320}), 12) << level << ": the scene is not drawn";
    for (const char* control : {N::Fire, N::Reload, N::HealthBar, "CrosshairRoot", "WeaponSlot0"}) ExpectDrawn(shot, control);
    Transform* icon = LevelHud("WeaponSlot0") ? LevelHud("WeaponSlot0")->FindDeep("Icon") : nullptr;
    ASSERT_TRUE(Shown(icon)) << level << ": the first slot has no picture";
    EXPECT_GT(shot.Count(ScreenRect(icon), [](const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }), 40)
        << level << ": the first slot's picture is not drawn";

    // Space is the finger on the fire control: the soldier leans out; the mouse drags the crosshair meanwhile.
    Transform* crosshair = LevelHud("CrosshairRoot");
    ASSERT_NE(crosshair, nullptr);
    // The zone takes drags once the soldier is ready in cover.
    ASSERT_TRUE(run.Until([] { return LevelHud(N::CrosshairZone) != nullptr; }, 1800)) << level << ": never ready in cover";
    Transform* zoneObject = LevelHud(N::CrosshairZone);
    const Rect zone = ScreenRect(zoneObject);
    const Vector2 from{zone.x + zone.width * 0.3f, zone.y + zone.height * 0.5f};
    ASSERT_TRUE(Window::PostKey("Space", true));
    EXPECT_TRUE(Window::PostMouse(from, Window::MouseAction::Move));
    EXPECT_TRUE(Window::PostMouse(from, Window::MouseAction::Press));
    const Vector2 aimedBefore = ScreenRect(crosshair).center();
    bool leaned = false, moved = false;
    for (int i = 0; i < 90; ++i) {
        EXPECT_TRUE(Window::PostMouse({from.x + 3.0f * float(i), from.y + 1.0f * float(i)}, Window::MouseAction::Move));
        run.Frames(1);
        leaned = leaned || PlayerLookOut() > 0.9f;
        moved = moved || Vector2::Distance(ScreenRect(crosshair).center(), aimedBefore) > 20;
    }
    EXPECT_TRUE(leaned) << level << ": holding Space does not lean out";
    EXPECT_TRUE(moved) << level << ": the mouse does not move the crosshair";
    EXPECT_TRUE(Window::PostMouse({from.x + 270, from.y + 90}, Window::MouseAction::Release));
    ASSERT_TRUE(Window::PostKey("Space", false));
    EXPECT_TRUE(run.Until([] { return PlayerLookOut() < 0.1f; }, 180)) << level << ": letting Space go does not duck";

    ReloadAndThrowBack(run, level);
}

void PlayTheLevelsWithTheMouse() {
    WindowRun run;
    SkipTheFirstLevelsLessons();
    ASSERT_TRUE(run.Open());

    for (const char* level : {"Level_2_1", "Level_3_1", "Level_1_1"}) LookAtTheLevel(run, level);
    // The first level's aiming hint is up through the fight.
    ASSERT_NE(ShownHint(), nullptr) << "the first level shows no hint";

    // The first level won: the level-up popup shows over the win screen, OK pressed there, then 领取 on
    // the win screen, each with the mouse; no hint of the fight stays over either.
    for (SimpleBot* bot : FindObjectsOfType<SimpleBot>(true)) {
        bot->gameObject()->SetActive(true);
        if (bot->IsAlive()) bot->OnDamage(DamageData{DamageTypes::RifleHard, 100000, {}, {}, nullptr, {}});
    }
    Vector2 at;
    ASSERT_TRUE(run.Until([&] { return Autoplay::FindTapPoint(N::LevelUpView, N::Ok, at); }, 1800))
        << "the first win raised no level";
    Shot levelUp = run.Look("Level_1_1-levelup");
    EXPECT_GT(levelUp.Count(ScreenRect(LevelHud(N::LevelUpView)), White), 200) << "the level-up popup is blank";
    EXPECT_EQ(ShownHint(), nullptr) << "a hint stays over the level-up popup";
    Text* reached = CaptionOf(LevelHud(N::LevelUpView) ? LevelHud(N::LevelUpView)->FindDeep("Level") : nullptr);
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->text, "1") << "the first win reaches level 1 (a new player is at 0)";
    ASSERT_TRUE(Click(run, N::LevelUpView, N::Ok));
    ASSERT_TRUE(run.Until([&] { return Autoplay::FindTapPoint(N::WinView, N::Claim, at); }, 1800))
        << "the win screen's claim never came up";
    Shot win = run.Look("Level_1_1-win");
    EXPECT_GT(win.Count(ScreenRect(LevelHud(N::Claim)), White), 60) << "the claim button has no caption";
    EXPECT_EQ(ShownHint(), nullptr) << "a hint stays over the win screen";
    ASSERT_TRUE(Click(run, N::WinView, N::Claim));
    EXPECT_TRUE(run.Until([] {
        Scene* s = SceneManager::GetActiveScene();
        return s && s->name != "Level_1_1";
    }, 1800)) << "the game did not go on after the win";
}

}  // namespace

TEST(LevelsWindow, EachMissionsLevelIsPlayedWithTheMouseUnderXvfb) {
    RIDGELINE_UNDER_XVFB("LevelsWindow", "EachMissionsLevelIsPlayedWithTheMouseUnderXvfb", "1280x720x24", PlayTheLevelsWithTheMouse);
}

