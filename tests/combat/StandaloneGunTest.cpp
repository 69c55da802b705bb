// The stand-alone gun fired by a flag and the crosshair that spreads with its shots; the image effects of
// night vision and the fade line.
#include "CombatFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/effects/DiffuseFadeController.h"
#include "combat/effects/NightVisionImageEffect.h"
#include "combat/weapons/DynamicCrosshair.h"
#include "combat/weapons/Gun.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

// Every test starts with a gun one unit above the origin and a wall, 40 units wide and high,
// centred 20 units away along +Z that records the hits it takes. The gun keeps its default
// magazine and delay unless a test changes them.
class StandaloneGunTest : public CombatTest {
protected:
    Gun* gun = nullptr;
    HitRecorder* wall = nullptr;
    void SetUp() override {
        CombatTest::SetUp();
        wall = Target("wall", {0, 1, 20}, {40, 40, 1});
        CreationBatch batch;
        auto* o = SceneObject::Create("gun");
        o->transform()->SetPosition({0, 1, 0});
        gun = o->AddComponent<Gun>();
        // The gun's own transform is the muzzle, so without a rotation the shots leave from height
        // 1 towards the wall's centre.
        gun->ShootPoint = o->transform();
        gun->Damage = 10;
        gun->Accuracy = 1;
    }
};

// ShotDelay stays at its default here, which is why the shot count equals the number of frames
// with the flag up. Five shots leave 25 rounds, so the gun starts with 30.
TEST_F(StandaloneGunTest, WithNoDelayItFiresOncePerFrameThroughTheSharedShotUntilStoppedForGood) {
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });
    // One frame with the flag down shows that the gun does not fire by itself once it has started.
    Engine::RunFrames(1);
    EXPECT_EQ(shots, 0);
    gun->ShootingInput = true;
    Engine::RunFrames(5);
    EXPECT_EQ(shots, 5);
    EXPECT_EQ(gun->BulletsCount, 25);
    EXPECT_TRUE(gun->IsShooting);
    ASSERT_EQ(wall->hits.size(), 5u);
    for (const DamageData& d : wall->hits) {
        EXPECT_EQ(d.Type, DamageTypes::RifleLight);
        // The damage of a hit may fall below the gun's 10, but by no more than 15 percent, which
        // gives 8.5. The small margin absorbs float rounding.
        EXPECT_GE(d.Value, 8.5f - 1e-4f);
        EXPECT_LE(d.Value, 10 + 1e-4f);
        // Spread of 1 at 100 units: within 0.2 of the line at 20.
        EXPECT_LT(Vector2(d.Point.x, d.Point.y - 1).magnitude(), 0.2f + 1e-3f);
    }

    gun->ShootingInput = false;
    Engine::RunFrames(1);
    EXPECT_FALSE(gun->IsShooting);

    // Lowering the flag only pauses the fire, while StopShooting ends it for good: raising the
    // flag again for five frames must leave the count at 5.
    gun->StopShooting();
    gun->ShootingInput = true;
    Engine::RunFrames(5);
    EXPECT_EQ(shots, 5);
    EXPECT_FALSE(gun->IsShooting);
}

TEST_F(StandaloneGunTest, ShotsArePacedAndAnEmptyMagazineStopsThemAndReloadKeepsTheSurplus) {
    // The frames step by a sixtieth of a second, so a delay of 0.25 allows shots at about 0, 0.25,
    // 0.5 and 0.75 seconds within the 60 frames below.
    gun->ShotDelay = 0.25f;
    gun->BulletsCount = 3;
    int shots = 0;
    gun->ShootEvent.AddListener([&] { ++shots; });
    Engine::RunFrames(1);
    gun->ShootingInput = true;
    Engine::RunFrames(60);  // one second: four paced shots wanted, three loaded
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(gun->BulletsCount, 0);
    // ShootingInput is still true at this point, so it is the empty magazine that ends the
    // shooting state.
    EXPECT_FALSE(gun->IsShooting);

    struct Case {
        int loaded, added, expectLoaded, expectSurplus;
    };
    // The magazine holds 30 and Reload returns what did not fit: 25 + 10 = 35 loads 30 and gives
    // back 5, an empty one takes all 10, and a full one returns the single round.
    for (Case c : {Case{25, 10, 30, 5}, Case{0, 10, 10, 0}, Case{30, 1, 30, 1}}) {
        gun->BulletsCount = c.loaded;
        EXPECT_EQ(gun->Reload(c.added), c.expectSurplus) << c.loaded << "+" << c.added;
        EXPECT_EQ(gun->BulletsCount, c.expectLoaded);
    }
}

// The shots are raised through ShootEvent directly, so the spread is tested without firing, pacing
// or ammunition. The crosshair gets to the gun through its target's weapon controller and the
// selected weapon.
TEST_F(StandaloneGunTest, TheCrosshairSpreadsWithEachShotOfTheHeldGunAndSettlesBack) {
    // A character holding a weapon that carries the gun.
    auto* character = SceneObject::Create("character");
    Humanoid* h = nullptr;
    DynamicCrosshair* crosshair = nullptr;
    Transform* top = nullptr;
    {
        CreationBatch batch;
        h = character->AddComponent<Humanoid>();
        h->WeaponController = character->AddComponent<HumanoidWeaponsController>();
        // The Weapon is added to the gun's own object, because the crosshair is given only the
        // character and must find the Gun from the weapon it holds.
        Weapon* held = gun->gameObject()->AddComponent<Weapon>();
        h->WeaponController->SelectedWeapon = held;
        auto* ui = SceneObject::Create("crosshair");
        top = SceneObject::Create("top", ui->transform())->transform();
        crosshair = ui->AddComponent<DynamicCrosshair>();
        crosshair->Target = h;
        crosshair->Increasing = 0.3f;
        crosshair->Attenutaion = 0.5f;
        crosshair->ChangeSpeed = 60;  // follows within a frame
        // The part moves from y 10 at rest to y 30 at full spread while its scale goes from 1 to
        // 2, so a TargetState of 0.5 puts it at y 20.
        crosshair->Parts.push_back({top, {0, 10, 0}, {0, 30, 0}, {1, 1, 1}, {2, 2, 2}});
    }
    // The crosshair needs this frame to find the gun; events raised before that would not be
    // counted.
    Engine::RunFrames(1);
    EXPECT_EQ(crosshair->Source(), gun);
    for (int i = 0; i < 4; ++i) gun->ShootEvent.Invoke();
    // The event handler only adds, so 4 x 0.3 gives 1.2 here. The limit of 1 is applied in the
    // next frame's update.
    EXPECT_NEAR(crosshair->TargetState, 1.2f, 1e-4f);
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(crosshair->TargetState, 1);  // four shots of 0.3: full spread
    EXPECT_NEAR(top->localPosition().y, 30, 1e-3f);
    EXPECT_NEAR(top->localScale().x, 2, 1e-3f);
    Engine::RunFrames(60);  // a second at 0.5 per second
    // One second at 0.5 per second takes the state from 1 to 0.5, and the part to 10 + 0.5 x 20 =
    // 20. The tolerances cover a frame of lag and rounding.
    EXPECT_NEAR(crosshair->TargetState, 0.5f, 0.02f);
    EXPECT_NEAR(top->localPosition().y, 20, 0.5f);
    // Two more seconds could remove 1.0 but only 0.5 is left, so this also checks that the state
    // stops at 0.
    Engine::RunFrames(120);
    EXPECT_FLOAT_EQ(crosshair->TargetState, 0);
    EXPECT_NEAR(top->localPosition().y, 10, 1e-3f);
}

// The crosshair starts with no weapon selected, and must keep looking so that a weapon taken up
// later is found within a frame.
TEST_F(StandaloneGunTest, ACrosshairWithNoGunInTheHandsWaitsForOne) {
    auto* character = SceneObject::Create("character");
    Humanoid* h = nullptr;
    DynamicCrosshair* crosshair = nullptr;
    {
        CreationBatch batch;
        h = character->AddComponent<Humanoid>();
        h->WeaponController = character->AddComponent<HumanoidWeaponsController>();
        crosshair = SceneObject::Create("crosshair")->AddComponent<DynamicCrosshair>();
        crosshair->Target = h;
    }
    Engine::RunFrames(2);
    EXPECT_EQ(crosshair->Source(), nullptr);
    h->WeaponController->SelectedWeapon = gun->gameObject()->AddComponent<Weapon>();
    Engine::RunFrames(1);
    EXPECT_EQ(crosshair->Source(), gun);
    gun->ShootEvent.Invoke();
    // No frame runs after the event, so nothing has decayed yet. A rise of exactly one Increasing
    // also shows that the gun was subscribed to once.
    EXPECT_FLOAT_EQ(crosshair->TargetState, crosshair->Increasing);
}

TEST_F(StandaloneGunTest, NightVisionFadesWithItsLightAndHandsItsValuesToThePass) {
    NightVisionImageEffect* vision = nullptr;
    Light* light = nullptr;
    {
        CreationBatch batch;
        light = SceneObject::Create("nv light")->AddComponent<Light>();
        // The intensity set before the effect starts is its full brightness: the light follows
        // Power times 2, so half power gives 1.
        light->intensity = 2;
        auto* cam = SceneObject::Create("camera");
        cam->AddComponent<Camera>();
        vision = cam->AddComponent<NightVisionImageEffect>();
        vision->NVLight = light;
        vision->Power = 0;
    }
    vision->Enable();
    Engine::RunFrames(15);  // a quarter second at 2 per second
    EXPECT_NEAR(vision->Power, 0.5f, 1e-3f);
    EXPECT_NEAR(light->intensity, 1, 1e-3f);
    // Half a second more would bring Power to 1.5, so the exact 1 checks the upper limit.
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(vision->Power, 1);
    EXPECT_FLOAT_EQ(light->intensity, 2);
    EXPECT_EQ(vision->passName, "Vision");
    ASSERT_NE(vision->material, nullptr);
    // The pass reads its inputs from the material, so these checks cover the values the effect
    // copies there, not its own fields.
    EXPECT_FLOAT_EQ(vision->GetFloat("_Power"), 1);
    EXPECT_FLOAT_EQ(vision->GetFloat("_LensRadius"), 0.84f);
    const Vector4 luminance = vision->GetVector("_Luminance");
    EXPECT_EQ((std::vector<float>{luminance.x, luminance.y, luminance.z, luminance.w}), (std::vector<float>(4, 0.44f)));
    EXPECT_EQ(vision->GetColor("_VisionColor"), Color(0, 1, 0, 1));

    vision->SetActive(false);
    // A fade from 1 to 0 at 2 per second takes 30 frames; 60 leave room and check that neither
    // value goes below zero.
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(vision->Power, 0);
    EXPECT_FLOAT_EQ(light->intensity, 0);

    vision->NVShader.clear();  // no shader: the image is copied unchanged
    Engine::RunFrames(1);
    EXPECT_EQ(vision->passName, "Copy");
}

// Both renderers share one material. The fade values must therefore go into the first renderer's
// property block, since writing them to the material would change the second renderer too.
TEST_F(StandaloneGunTest, TheFadeLinesValuesOverrideTheSharedMaterialForItsRendererOnly) {
    auto shared = std::make_shared<Material>("DiffuseFade");
    shared->SetColor("_Color", Color(1, 0, 0, 1));
    shared->SetFloat("_FadeLineCoordinate", 3);
    MeshRenderer *faded = nullptr, *other = nullptr;
    DiffuseFadeController* fade = nullptr;
    {
        CreationBatch batch;
        auto* a = SceneObject::Create("faded");
        faded = a->AddComponent<MeshRenderer>();
        faded->SetSharedMaterial(shared);
        // The renderer already has a block before the controller starts, so the controller must
        // add its values to that block instead of replacing it.
        MaterialPropertyBlock kept;
        kept.SetFloat("_Other", 7);
        faded->SetPropertyBlock(kept);
        fade = a->AddComponent<DiffuseFadeController>();
        fade->Height = 1.5f;
        fade->Fade = 0.25f;
        fade->MainColor = Color(0, 1, 0, 1);
        fade->FadeColor = Color(1, 1, 1, 0.5f);
        other = SceneObject::Create("other")->AddComponent<MeshRenderer>();
        other->SetSharedMaterial(shared);
    }
    const int line = Shader::PropertyToID("_FadeLineCoordinate");
    EXPECT_FLOAT_EQ(faded->ResolveFloat(line), 1.5f);
    EXPECT_FLOAT_EQ(faded->ResolveFloat(Shader::PropertyToID("_FadeLength")), 0.25f);
    EXPECT_EQ(faded->ResolveColor(Shader::ColorId()), Color(0, 1, 0, 1));
    EXPECT_EQ(faded->ResolveColor(Shader::PropertyToID("_FadeColor")), Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(faded->ResolveFloat(Shader::PropertyToID("_Other")), 7);  // the block's other values stay
    // The second renderer has no block, so it still resolves the material's own line of 3 and its
    // red colour.
    EXPECT_FLOAT_EQ(other->ResolveFloat(line), 3);
    EXPECT_EQ(other->ResolveColor(Shader::ColorId()), Color(1, 0, 0, 1));

    fade->Height = 2;
    // No frame runs in between, so this call is what carries the new Height to the renderer.
    fade->UpdateMaterial();
    EXPECT_FLOAT_EQ(faded->ResolveFloat(line), 2);
}
