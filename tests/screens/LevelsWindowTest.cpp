// The first level of each mission in a window under Xvfb, played with the mouse and Space as the README says:
// the HUD's controls are drawn (fire, reload, aid kit, the slots with their pictures, health, crosshair) over
// a drawn scene; Space holds the fire control while the mouse drags the crosshair; and in the first level the
// win screen's claim and the level-up popup are pressed with the mouse. RIDGELINE_KEEP_SHOTS=DIR keeps the
// screenshots to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/enemies/SimpleBot.h"
#include "app/Autoplay.h"
#include "app/GameWindow.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/LookOutController.h"
#include "combat/damage/DamageData.h"
#include "content/templates/LevelCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"
#include "support/ScreenShot.h"
#include "support/XvfbRun.h"

namespace {
namespace N = LevelCanvasNames;

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

Transform* Hud(const std::string& name) {
    for (SceneObject* o : AllSceneObjects())
        if (o->name == N::Canvas && o->activeInHierarchy())
            if (Transform* t = o->transform()->FindDeep(name); Shown(t)) return t;
    return nullptr;
}

float LookOut() {
    for (Humanoid* h : FindObjectsOfType<Humanoid>())
        if (h->ID == "Player") {
            HumanoidCombatController* c = h->CombatController.Get();
            LookOutController* l = c ? c->LookOut.Get() : nullptr;
            return l ? l->LookOutValue : 0;
        }
    return 0;
}

class MouseRun {
public:
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Window::PumpEvents()) return false;
            Engine::Step();
            Window::Present();
        }
        return done();
    }
    void Frames(int n) { Until([] { return false; }, n); }
    Shot Look(const std::string& name) {
        EXPECT_TRUE(Window::PumpEvents());
        Engine::Step();
        Shot s = Shot::Take(name);
        Window::Present();
        return s;
    }
    bool Click(const char* root, const char* control, int settle = 30) {
        Vector2 at;
        if (!Autoplay::FindTapPoint(root, control, at)) return false;
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Move));
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Press));
        Frames(2);
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Release));
        Frames(settle);
        return true;
    }
};

// A control drawn with its picture or caption: more than a plain box.
void ExpectDrawn(const Shot& shot, const char* name) {
    Transform* t = Hud(name);
    ASSERT_TRUE(t) << name << " is not on screen";
    EXPECT_GE(shot.Colours(ScreenRect(t)), 4) << name << " is blank";
}

void LookAtTheLevel(MouseRun& run, const std::string& level) {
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
    Transform* icon = Hud("WeaponSlot0") ? Hud("WeaponSlot0")->FindDeep("Icon") : nullptr;
    ASSERT_TRUE(Shown(icon)) << level << ": the first slot has no picture";
    EXPECT_GT(shot.Count(ScreenRect(icon), [](const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }), 40)
        << level << ": the first slot's picture is not drawn";

    // Space is the finger on the fire control: the soldier leans out; the mouse drags the crosshair meanwhile.
    Transform* crosshair = Hud("CrosshairRoot");
    ASSERT_NE(crosshair, nullptr);
    // The zone takes drags once the soldier is ready in cover.
    ASSERT_TRUE(run.Until([] { return Hud(N::CrosshairZone) != nullptr; }, 1800)) << level << ": never ready in cover";
    Transform* zoneObject = Hud(N::CrosshairZone);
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
        leaned = leaned || LookOut() > 0.9f;
        moved = moved || Vector2::Distance(ScreenRect(crosshair).center(), aimedBefore) > 20;
    }
    EXPECT_TRUE(leaned) << level << ": holding Space does not lean out";
    EXPECT_TRUE(moved) << level << ": the mouse does not move the crosshair";
    EXPECT_TRUE(Window::PostMouse({from.x + 270, from.y + 90}, Window::MouseAction::Release));
    ASSERT_TRUE(Window::PostKey("Space", false));
    EXPECT_TRUE(run.Until([] { return LookOut() < 0.1f; }, 180)) << level << ": letting Space go does not duck";
}

void PlayTheLevelsWithTheMouse() {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    // A returning player: the first level's intro and training were seen.
    for (const char* seen : {"CinematicIntro1", "Tutorial_Training_Targets", "Tutorial_Training_AidKit", "Tutorial_Training_Grenade"})
        PreferenceStore::SetInt(seen, 1);
    ASSERT_TRUE(GameWindow::Open(1280, 720));
    Window::UseFixedStepClock();
    Window::SetVSync(false);
    Window::SetTargetFrameRate(0);
    MouseRun run;

    for (const char* level : {"Level_2_1", "Level_3_1", "Level_1_1"}) LookAtTheLevel(run, level);

    // The first level won: the win screen's claim, then the level-up popup, pressed with the mouse.
    for (SimpleBot* bot : FindObjectsOfType<SimpleBot>(true)) {
        bot->gameObject()->SetActive(true);
        if (bot->IsAlive()) bot->OnDamage(DamageData{DamageTypes::RifleHard, 100000, {}, {}, nullptr, {}});
    }
    // The level-up popup shows over the win screen: OK there, then 领取 on the win screen, each pressed with
    // the mouse; a first-level hint still up is answered with its 明白.
    bool claimed = false, levelledUp = false;
    Vector2 at;
    auto pending = [&] {
        Scene* s = SceneManager::GetActiveScene();
        if (claimed && (!s || s->name != "Level_1_1")) return false;
        return Autoplay::FindTapPoint("TutorialCanvas", "GotItButton", at) ||
               (!levelledUp && Autoplay::FindTapPoint(N::LevelUpView, N::Ok, at)) ||
               (!claimed && Autoplay::FindTapPoint(N::WinView, N::Claim, at));
    };
    for (int presses = 0; presses < 4 && !claimed; ++presses) {
        ASSERT_TRUE(run.Until(pending, 1800)) << "nothing to press after the last soldier fell";
        if (Autoplay::FindTapPoint("TutorialCanvas", "GotItButton", at)) {
            ASSERT_TRUE(run.Click("TutorialCanvas", "GotItButton"));
        } else if (!levelledUp && Autoplay::FindTapPoint(N::LevelUpView, N::Ok, at)) {
            Shot levelUp = run.Look("levelup");
            EXPECT_GT(levelUp.Count(ScreenRect(Hud(N::LevelUpView)), White), 200) << "the level-up popup is blank";
            ASSERT_TRUE(run.Click(N::LevelUpView, N::Ok));
            levelledUp = true;
        } else {
            Shot win = run.Look("win");
            EXPECT_GT(win.Count(ScreenRect(Hud(N::Claim)), White), 60) << "the claim button has no caption";
            ASSERT_TRUE(run.Click(N::WinView, N::Claim));
            claimed = true;
        }
    }
    EXPECT_TRUE(levelledUp) << "the first win raised no level";
    EXPECT_TRUE(claimed) << "the win screen's claim was never pressed";
    EXPECT_TRUE(run.Until([] {
        Scene* s = SceneManager::GetActiveScene();
        return s && s->name != "Level_1_1";
    }, 1800)) << "the game did not go on after the win";

    GameWindow::Close();
    Engine::Shutdown();
}

}  // namespace

TEST(LevelsWindow, EachMissionsLevelIsPlayedWithTheMouseUnderXvfb) {
    RIDGELINE_UNDER_XVFB("LevelsWindow", "EachMissionsLevelIsPlayedWithTheMouseUnderXvfb", "1280x720x24", PlayTheLevelsWithTheMouse);
}
