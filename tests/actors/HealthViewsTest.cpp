// The HUD's views of the player's health: bars, vignette, low-health pulse, heal flash, generic bar.
#include <memory>

#include "ControlsFixture.h"
#include "actors/hud/Healtbar.h"
#include "actors/hud/PlayerHealthUI.h"
#include "actors/hud/ScreenDamageEffect.h"
#include "actors/enemies/SimpleBot.h"
#include "combat/damage/ArmorDataSO.h"
#include "frame/ui/CanvasFader.h"

namespace {
// Builds the views on the fixture's canvas and drives them through rig.health. The tests change
// health or armor, run frames and then read fill amounts, texts and colours.
class HealthViewsTest : public ControlsTest {
protected:
    Image* MakeImage(const char* name) {
        return Box(name, canvas->transform(), {500, 400}, {100, 20}, true)->gameObject()->GetComponent<Image>();
    }
    Text* MakeText(const char* name) {
        return RectTransform::Create(name, canvas->transform())->gameObject()->AddComponent<Text>();
    }
    // Both shelter flags are set so that the hit lands whether or not the player counts as being
    // in cover.
    void Damage(float value) {
        DamageData d;
        d.Type = DamageTypes::None;
        d.Value = value;
        rig.health->DamageOutOfShelter = true;
        rig.health->DamageInShelter = true;
        rig.health->OnDamage(d);
    }
};
}  // namespace

TEST_F(HealthViewsTest, BarsFollowHealthAndArmorViewFollowsTheOutfits) {
    PlayerHealthUI* ui = nullptr;
    SceneObject* armorView = nullptr;
    {
        // The batch ends with the braces, after the fields are filled in and before the first
        // frame runs.
        CreationBatch batch;
        auto* o = RectTransform::Create("Health", canvas->transform())->gameObject();
        ui = o->AddComponent<PlayerHealthUI>();
        ui->HealthBar = MakeImage("HealthBar");
        ui->HealthValueView = MakeText("HealthValue");
        armorView = RectTransform::Create("Armor", o->transform())->gameObject();
        ui->ArmorView = armorView;
        ui->ArmorBar = MakeImage("ArmorBar");
        ui->ArmorValueView = MakeText("ArmorValue");
        ui->DamageVignette = MakeImage("Vignette");
        ui->DefaultVignetteColor = Color(1, 0, 0, 0);
        ui->CriticalVignetteColor = Color(1, 0, 0, 1);
        ui->DamageVignetteBlend = Curve::Linear(0, 0, 1, 2);  // saturates at half the critical value
    }
    Engine::RunFrames(1);
    ASSERT_EQ(ui->Health(), rig.health);
    EXPECT_FALSE(armorView->activeSelf()) << "no outfit armor";

    Damage(62.5f);  // 37.5 left: "0" rounds half away from zero
    // With no reduction the critical value does not fade during the frame. 0.25 then goes through
    // the blend line, which doubles it, to an alpha of 0.5; the 0.9 below would give 1.8 and is
    // clamped to 1.
    rig.health->CriticalDamageReduce = 0;
    rig.health->CriticalDamage = 0.25f;
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(ui->HealthBar->fillAmount, 0.375f);
    EXPECT_EQ(ui->HealthValueView->text, "38");
    EXPECT_NEAR(ui->DamageVignette->color.a, 0.5f, 1e-2f);
    rig.health->CriticalDamage = 0.9f;
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(ui->DamageVignette->color.a, 1) << "the blend is clamped";

    // Armor comes with an outfit: the view shows, the bar and value follow the pool.
    ArmorDataSO armor;
    armor.ArmorMax = 40;
    auto body = std::make_unique<OutfitItemDataSO>();
    body->Armor = AssetRef<ArmorDataSO>(&armor);
    rig.health->SetBodyArmor(body.get());
    // Checked without running a frame, so the armor view must be switched by the outfit change
    // itself and not by the next update.
    EXPECT_TRUE(armorView->activeSelf());
    // 10.4 of 40 fills 0.26 of the bar, and the text rounds to 10.
    rig.health->SetArmorValue(10.4f);
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(ui->ArmorBar->fillAmount, 10.4f / 40);
    EXPECT_EQ(ui->ArmorValueView->text, "10");
    EXPECT_EQ(ui->HealthValueView->text, "100") << "an outfit change refills health";
    rig.health->SetBodyArmor(nullptr);
    EXPECT_FALSE(armorView->activeSelf());
}

TEST_F(HealthViewsTest, LowHealthPulseAndHitFlashSetTheOverlayAlpha) {
    ScreenDamageEffect* fx = nullptr;
    {
        CreationBatch batch;
        fx = RectTransform::Create("ScreenDamage", canvas->transform())->gameObject()->AddComponent<ScreenDamageEffect>();
        fx->PulseView = MakeImage("Pulse");
        fx->HealView = MakeImage("Heal");
        fx->PulseCurve = Curve::Constant(0, 1, 1);  // the pulse at its full height all second
    }
    EXPECT_FLOAT_EQ(fx->PulseView->color.a, 0);
    Engine::RunFrames(1);
    ASSERT_EQ(fx->Health(), rig.health);
    EXPECT_FLOAT_EQ(fx->PulseView->color.a, 0) << "healthy and unhurt";

    struct Case {
        float health, critical, alpha;
    };
    // a = clamp01(pulse + max(power, floor) - PulseMaxPower), shown squared; floor = clamp01((1 - r) * 2).
    for (Case c : {Case{100, 0.5f, 0.16f},    // healthy: a hit flash only, less the pulse height
                   Case{100, 3, 0.81f},        // the flash is clamped to 1
                   Case{30, 0, 0},             // r = 0.3 is not below 0.25: no pulse
                   Case{20, 0, 1},             // floor 1, plus the pulse, minus its height: 1
                   Case{0.5f, 0, 1}}) {
        rig.health->SetHealth(c.health);
        // Written after SetHealth, so the frame sees exactly the critical value of the case.
        rig.health->CriticalDamage = c.critical;
        rig.health->CriticalDamageReduce = 0;
        Engine::RunFrames(1);
        EXPECT_NEAR(fx->PulseView->color.a, c.alpha, 1e-4f) << c.health << " " << c.critical;
    }
    // (1 - 0.2) * 1.1 = 0.88 no longer reaches the clamp, unlike 0.8 * 2 = 1.6 in the table. The
    // pulse and the subtracted height cancel out, which leaves 0.88 to be squared.
    fx->PowerMinAmplifier = 1.1f;  // r = 0.2: floor 0.88
    rig.health->SetHealth(20);
    Engine::RunFrames(1);
    EXPECT_NEAR(fx->PulseView->color.a, 0.88f * 0.88f, 1e-4f);

    // The overlay has to be cleared by the switch-off itself, since a disabled effect gets no
    // further update to do it in.
    fx->SetEnabled(false);
    EXPECT_FLOAT_EQ(fx->PulseView->color.a, 0) << "a disabled effect leaves the screen clear";
}

TEST_F(HealthViewsTest, HealFlashRisesStaysFadesAndRestartsOnANewHeal) {
    ScreenDamageEffect* fx = nullptr;
    {
        CreationBatch batch;
        fx = RectTransform::Create("ScreenDamage", canvas->transform())->gameObject()->AddComponent<ScreenDamageEffect>();
        fx->PulseView = MakeImage("Pulse");
        fx->HealView = MakeImage("Heal");
        fx->HealShowTime = 0.5f;
        fx->HealStayDelay = 0.5f;
        fx->HealFadeTime = 1;
    }
    Engine::RunFrames(1);
    // Health has to drop first, because a heal needs room below the maximum. Going from 50 to 60
    // is the rise that starts the flash.
    Damage(50);
    rig.health->SetHealth(60);  // a heal
    Engine::RunFrames(15);      // a quarter second of 0.5
    EXPECT_NEAR(fx->HealView->color.a, 0.5f, 0.05f);
    // 45 frames are 0.75 s since the heal: past the rise of 0.5 s and inside the stay, which lasts
    // until 1.0 s.
    Engine::RunFrames(30);  // risen to 1 and staying
    EXPECT_FLOAT_EQ(fx->HealView->color.a, 1);
    // Now 1.5 s since the heal, half a second into the fade, so about 0.5 is left. The wide bounds
    // allow for frames lost between the phases.
    Engine::RunFrames(45);  // stay over, fading at 1 per second
    EXPECT_LT(fx->HealView->color.a, 0.9f);
    EXPECT_GT(fx->HealView->color.a, 0.3f);

    rig.health->SetHealth(70);  // a new heal restarts from 0
    EXPECT_LT(fx->HealView->color.a, 0.05f);
    // 200 frames are 3.3 s, longer than the whole flash of 0.5 + 0.5 + 1 = 2 s.
    Engine::RunFrames(200);
    EXPECT_FLOAT_EQ(fx->HealView->color.a, 0);
    EXPECT_FLOAT_EQ(fx->HealEffectValue(), 0);

    rig.health->SetHealth(50);  // a loss is no heal
    Engine::RunFrames(10);
    EXPECT_FLOAT_EQ(fx->HealView->color.a, 0);
}

TEST_F(HealthViewsTest, GenericBarFadesInOnChangeAndOutWithTheOwnersDeath) {
    Healtbar* bar = nullptr;
    CanvasFader* fader = nullptr;
    CanvasGroup* group = nullptr;
    // The template swaps the rig's health for the brain at the end of its first frame.
    SceneObject* enemy = Instantiate("EnemySoldier");
    Engine::RunFrames(1);
    {
        CreationBatch batch;
        auto* o = RectTransform::Create("EnemyBar", canvas->transform())->gameObject();
        group = o->AddComponent<CanvasGroup>();
        fader = o->AddComponent<CanvasFader>();
        fader->CanvasGroup = group;
        fader->FadeSpeed = 10;
        bar = o->AddComponent<Healtbar>();
        bar->Bar = MakeImage("Fill");
        bar->ValueView = MakeText("Value");
        bar->Ihealth = enemy;
    }
    // Starts the group hidden, so that a fade-in on the first refresh would be visible in the
    // check below.
    group->alpha = 0;
    Engine::RunFrames(2);
    EXPECT_EQ(bar->Fader.Get(), fader) << "its own fader when none is set";
    EXPECT_FLOAT_EQ(bar->Bar->fillAmount, 1);
    EXPECT_EQ(bar->ValueView->text, "100");
    EXPECT_FLOAT_EQ(group->alpha, 0) << "the first refresh does not fade in";

    auto* bot = enemy->GetComponent<SimpleBot>();
    DamageData hit;
    hit.Type = DamageTypes::None;
    hit.Value = 25.5f;
    bot->OnDamage(hit);
    // At a speed of 10 a full fade takes 0.1 s, or six frames, so ten are enough.
    Engine::RunFrames(10);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(bar->Bar->fillAmount, 0.745f);
    EXPECT_EQ(bar->ValueView->text, "75");  // 74.5 away from zero

    bot->ForceKill();
    Engine::RunFrames(15);
    EXPECT_EQ(bar->ValueView->text, "0");
    EXPECT_FLOAT_EQ(bar->Bar->fillAmount, 0);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "faded out and switched off with its dead owner";
}
