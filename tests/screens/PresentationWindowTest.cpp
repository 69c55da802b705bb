// The first level in a window under Xvfb, looked at when a player would look: leaned out and aiming with a
// tracer in flight, a grenade's blast, the damage vignette after a hit, the win screen; and the fight's
// sounds as the audio recorder heard them. RIDGELINE_KEEP_SHOTS=DIR keeps the screenshots to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/ScreenShot.h"
#include "support/XvfbRun.h"
#include "actors/cameras/CameraTarget.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/player/PlayerHealth.h"
#include "app/Autoplay.h"
#include "characters/Humanoid.h"
#include "combat/effects/BulletTracer.h"
#include "combat/weapons/Grenade.h"
#include "content/templates/LevelCanvas.h"
#include "platform/animation/CameraShake.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"

namespace {

bool Played(const std::string& prefix) {
    for (const AudioRecord& r : AudioDevice::Records())
        if (r.clip.rfind(prefix, 0) == 0) return true;
    return false;
}

void PlayTheFirstLevel() {
    WindowRun level;
    SkipTheFirstLevelsLessons();
    ASSERT_TRUE(level.Open());
    AudioDevice::ClearRecords();
    SceneManager::LoadScene("Level_1_1");
    // The autoplay holds the fire control and aims.
    Autoplay autoplay;
    level.BeforeStep = [&] { autoplay.Step(); };

    // Leaned out and aiming, a tracer in flight.
    Ref<BulletTracer> tracer;
    ASSERT_TRUE(level.Until(
        [&] {
            if (PlayerLookOut() < 0.95f) return false;
            auto tracers = FindObjectsOfType<BulletTracer>();
            if (tracers.empty()) return false;
            tracer = tracers.back();
            return true;
        },
        3000))
        << "the player never leaned out and fired";
    Shot aim = level.Look("aiming");
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Humanoid* player = LevelPlayer();
    ASSERT_NE(player, nullptr);
    // The camera sits over the right shoulder, behind the player.
    const Vector3 fromPlayer = camera->transform()->position() - player->transform()->position();
    EXPECT_GT(fromPlayer.x, 0.4f);
    EXPECT_LT(fromPlayer.z, -1.0f);
    EXPECT_GT(fromPlayer.z, -3.5f);

    // The crosshair is drawn inside its rect.
    Transform* view = LevelHud("CrosshairRoot", true) ? LevelHud("CrosshairRoot", true)->Find("View") : nullptr;
    ASSERT_NE(view, nullptr);
    const Rect crosshair = ScreenRect(view);
    EXPECT_GT(aim.Count(crosshair, White), 30) << "no crosshair at " << crosshair.x << "," << crosshair.y;
    // The zone draws nothing: the sky at its top left corner is the camera's clear colour.
    const Rect zone = ScreenRect(LevelHud(LevelCanvasNames::CrosshairZone, true));
    EXPECT_TRUE(Near(aim.At(int(zone.x + 30), int(zone.yMax() - 30)), camera->backgroundColor, 8));
    // The first slot shows its weapon's icon: the steel of the drawing and its dark rim.
    Transform* icon = LevelHud("WeaponSlot0", true) ? LevelHud("WeaponSlot0", true)->FindDeep("Icon") : nullptr;
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->gameObject()->GetComponent<Image>()->sprite.IsSet());
    const Rect iconRect = ScreenRect(icon);
    EXPECT_GT(aim.Count(iconRect, [](const uint8_t* p) { return Near(p, Color(0.86f, 0.88f, 0.9f, 1), 12); }), 60);
    EXPECT_GT(aim.Count(iconRect, [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 45; }), 30);
    // The tracer is drawn along its line: warm bright pixels where its middle falls on the screen.
    ASSERT_TRUE(tracer);
    LineRenderer* line = tracer->Tracer.Get();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    int lit = 0;
    // Its far half: the near end may pass behind the player's own body.
    for (float t : {0.6f, 0.75f, 0.9f}) {
        Vector3 s = camera->WorldToScreenPoint(Vector3::Lerp(line->GetPosition(0), line->GetPosition(1), t));
        if (s.z <= 0) continue;
        lit += aim.Count({s.x - 4, s.y - 4, 9, 9}, [](const uint8_t* p) { return p[0] > 180 && p[1] > 120 && p[0] > p[2] + 40; });
    }
    EXPECT_GT(lit, 0) << "no tracer pixels along the shot";

    // A frag's blast between the covers: fire in the frame, the camera shaken.
    const Vector3 blastAt{0, 0.5f, 10};
    SceneObject* frag = Instantiate(*TemplateRegistry::Find("Combat/Frag"), blastAt, Quaternion::identity());
    ASSERT_NE(frag, nullptr);
    frag->GetComponent<Grenade>()->Explosion();
    // A couple of frames for the fire to spread.
    level.Frames(3);
    Shot blast = level.Look("explosion");
    ASSERT_NE(CameraShaker::Instance.Get(), nullptr);
    EXPECT_FALSE(CameraShaker::Instance->ShakeInstances().empty());
    Vector3 s = camera->WorldToScreenPoint(blastAt);
    EXPECT_GT(blast.Count({s.x - 200, s.y - 150, 400, 350},
                          [](const uint8_t* p) { return p[0] > 200 && p[1] > 70 && p[1] < 190 && p[2] < 110; }),
              200);

    // A hit that counts anywhere: the vignette darkens the edges red and leaves the middle alone.
    auto* health = dynamic_cast<PlayerHealth*>(player->Health());
    ASSERT_NE(health, nullptr);
    health->OnDamage(DamageData{DamageTypes::Gas, 10, {}, {}, nullptr, {}});
    ASSERT_GT(health->CriticalDamage, 0.3f);
    ASSERT_TRUE(level.Frame());
    Shot hurt = level.Look("damage");
    const uint8_t* corner = hurt.At(1276, 716);
    EXPECT_GT(corner[0], corner[1] + 50) << "the top right corner is not reddened";
    EXPECT_GT(corner[0], corner[2] + 30);
    const uint8_t* middle = hurt.At(900, 520);  // sky, clear of the blast and the soldiers
    EXPECT_LT(middle[0], middle[2]) << "the middle of the view is tinted";

    // Every soldier falls: the win screen with its title's glyphs.
    for (SimpleBot* bot : FindObjectsOfType<SimpleBot>(true)) {
        bot->gameObject()->SetActive(true);
        if (bot->IsAlive()) bot->OnDamage(DamageData{DamageTypes::RifleHard, 100000, {}, {}, nullptr, {}});
    }
    ASSERT_TRUE(level.Until(
        [&] {
            Transform* title = LevelHud(LevelCanvasNames::WinView) ? LevelHud(LevelCanvasNames::WinView)->Find("Title") : nullptr;
            auto* group = LevelHud(LevelCanvasNames::WinView) ? LevelHud(LevelCanvasNames::WinView)->gameObject()->GetComponent<CanvasGroup>() : nullptr;
            return title && title->gameObject()->activeInHierarchy() && group && group->alpha >= 1;
        },
        1800))
        << "the win screen never showed";
    Shot win = level.Look("win");
    const Rect title = ScreenRect(LevelHud(LevelCanvasNames::WinView)->Find("Title"));
    EXPECT_GT(win.Count(title, White), 150);

    // The fight was heard: impacts, body hits, steps, whizzes, the player's hit and the blast.
    for (const char* clip : {"Impact", "BodyHit", "Footstep", "Whiz", "PlayerHit", "Explosion"})
        EXPECT_TRUE(Played(clip)) << clip << " never played";
}

}  // namespace

TEST(PresentationWindow, TheFirstLevelShowsAndSoundsItsFightUnderXvfb) {
    RIDGELINE_UNDER_XVFB("PresentationWindow", "TheFirstLevelShowsAndSoundsItsFightUnderXvfb", "1280x720x24",
                         PlayTheFirstLevel);
}
