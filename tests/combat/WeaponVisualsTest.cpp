// The weapons' visual parts: the spinning barrels, the slide, the magazine in the reloading hand, shadows by
// where the weapon is, the shot and reload effects, and the test panel's trigger.
#include "CombatFixture.h"
#include "combat/weapons/BarrelRotator.h"
#include "combat/weapons/GunShutter.h"
#include "combat/weapons/WeaponFX.h"
#include "combat/weapons/WeaponHDReload.h"
#include "combat/weapons/WeaponShadowController.h"
#include "combat/weapons/WeaponTester.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

namespace {
// A weapon that counts its trigger calls and can be reloaded.
class CountingWeapon : public Weapon, public IWeaponReloadable {
public:
    int starts = 0, presses = 0, ends = 0;
    void OnActionStart() override { ++starts; }
    void OnActionPress() override { ++presses; }
    void OnActionEnd(bool) override { ++ends; }
};

// The angle between two rotations has no sign and no whole turns, so it matches the rotator's
// Angle only below half a turn; the tests read it at 10 and 30 degrees.
float SpinOf(Transform* barrel) {
    // The barrel turns about its own z axis from a resting identity.
    return Quaternion::Angle(barrel->localRotation(), Quaternion::identity());
}
}  // namespace

class WeaponVisualsTest : public CombatTest {
protected:
    // The recorder's records belong to the device, not to the test, so they are cleared here or
    // Played could count an earlier test's sounds.
    void SetUp() override {
        CombatTest::SetUp();
        AudioDevice::UseRecorder();
        AudioDevice::ClearRecords();
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const AudioRecord& r : AudioDevice::Records()) n += r.clip == clip;
        return n;
    }
};

TEST_F(WeaponVisualsTest, SixBarrelsTurnOneBarrelPerShotIntervalThenCoastAndANewShotRestartsFromRest) {
    Weapon_Rifle* rifle = nullptr;
    BarrelRotator* rotator = nullptr;
    AudioSource* whirr = nullptr;
    {
        CreationBatch batch;
        auto* gun = SceneObject::Create("minigun");
        rifle = gun->AddComponent<Weapon_Rifle>();
        // The interval is set on the weapon alone; the rotator must take it over through
        // OwnerWeapon, which the RotateTime check below proves.
        rifle->ShotDelay = 0.1f;
        auto* barrel = SceneObject::Create("barrel", gun->transform());
        whirr = barrel->AddComponent<AudioSource>();
        whirr->playOnAwake = false;
        whirr->clip = AudioClips::Beep("whirr", 200, 6);
        rotator = barrel->AddComponent<BarrelRotator>();
        rotator->OwnerWeapon = rifle;
        rotator->BarrelSound = whirr;
    }
    Engine::RunFrames(1);
    EXPECT_FLOAT_EQ(rotator->RotateTime, 0.1f);
    // Six barrels share a full turn: 360 / 6 = 60 degrees for one step.
    EXPECT_FLOAT_EQ(rotator->_trunkStepAngle, 60);

    rotator->NextTrunk();
    float elapsed = 0;
    // The limit of one second makes the check below fail instead of hanging if 60 degrees are
    // never reached. At 1/60 s a frame the step takes about six frames, and the tolerance of 0.02
    // s allows one more or less.
    while (rotator->Angle < 60 && elapsed < 1) {
        Engine::Step();
        elapsed += Time::deltaTime();
    }
    EXPECT_NEAR(elapsed, 0.1f, 0.02f);
    EXPECT_TRUE(whirr->isPlaying());
    EXPECT_FLOAT_EQ(whirr->volume, 1);

    // The coast: each second the barrels gain less and the whirr is quieter.
    float before = rotator->Angle, lastGain = 1e9f, lastVolume = 2;
    // The starting lastGain and lastVolume lie above what the first second can give, so the strict
    // comparisons count from the second pass on.
    for (int second = 0; second < 4; ++second) {
        Engine::RunFrames(60);
        const float gain = rotator->Angle - before;
        before = rotator->Angle;
        EXPECT_LT(gain, lastGain) << second;
        EXPECT_LT(whirr->volume, lastVolume) << second;
        lastGain = gain;
        lastVolume = whirr->volume;
    }
    EXPECT_TRUE(rotator->Spinning());

    // A shot mid-coast starts the step again from the resting rotation: its first frame's share at once.
    rotator->NextTrunk();
    // No frame has run since the call, so NextTrunk itself makes this turn: 60 degrees over six
    // frames is 10 a frame. The angle gained in the coast is dropped.
    EXPECT_NEAR(rotator->Angle, 10, 1e-2f);
    EXPECT_NEAR(SpinOf(rotator->transform()), 10, 0.1f);
    // 10 from the call plus two frames of 10 gives 30; a step that went on from the coasted angle
    // would read higher.
    Engine::RunFrames(2);
    EXPECT_NEAR(rotator->Angle, 30, 1e-2f);
    EXPECT_NEAR(SpinOf(rotator->transform()), 30, 0.1f);

    Engine::RunFrames(60 * 6);
    EXPECT_FALSE(rotator->Spinning());
    EXPECT_FALSE(whirr->isPlaying());
}

TEST_F(WeaponVisualsTest, TheSlideOpensOnAShotAndShutsOverTheShotInterval) {
    GunShutter* slide = nullptr;
    {
        CreationBatch batch;
        slide = SceneObject::Create("slide")->AddComponent<GunShutter>();
        slide->ShotDelay = 0.1f;
        slide->OpenPosition = {0, 0, -0.05f};
        slide->ClosedPosition = {0, 0, 0};
    }
    slide->OnShoot();
    EXPECT_FLOAT_EQ(slide->transform()->localPosition().z, -0.05f);
    Engine::RunFrames(3);  // half the interval
    // Three frames are 0.05 s of 0.1 s, and the way back is linear: half of -0.05 is -0.025.
    EXPECT_NEAR(slide->transform()->localPosition().z, -0.025f, 1e-3f);
    slide->OnShoot();  // a shot mid-way throws it open again
    EXPECT_FLOAT_EQ(slide->transform()->localPosition().z, -0.05f);
    // Eight frames are 0.133 s, past the interval counted from the second shot, so the slide must
    // rest exactly on ClosedPosition and not overshoot it.
    Engine::RunFrames(8);
    EXPECT_FLOAT_EQ(slide->transform()->localPosition().z, 0);
    EXPECT_FALSE(slide->shutterMove.IsRunning());

    slide->ShotDelay = 0;  // no interval: shut at once, no division by it
    slide->OnShoot();
    EXPECT_FLOAT_EQ(slide->transform()->localPosition().z, 0);
}

TEST_F(WeaponVisualsTest, TheMagazineFollowsTheReloadingHandAndGoesBackIn) {
    WeaponHDReload* hd = nullptr;
    Transform* magazine = nullptr;
    auto* hand = SceneObject::Create("hand")->transform();
    {
        CreationBatch batch;
        auto* gun = SceneObject::Create("rifle");
        gun->transform()->SetPosition({0, 1, 0});
        magazine = SceneObject::Create("magazine", gun->transform())->transform();
        magazine->SetLocalPosition({0, -0.1f, 0.2f});
        hd = gun->AddComponent<WeaponHDReload>();
        hd->Magazine = magazine;
        hd->OffsetPosition = {0, 0.05f, 0};
        hd->OffsetRotation = {0, 90, 0};
    }
    // No frame has run yet, so the origin exists once the batch has closed, and Magazine has to be
    // set before that. It keeps the resting place on the gun while the magazine is away.
    ASSERT_TRUE(hd->MagazineOrigin);
    EXPECT_EQ(hd->MagazineOrigin->parent(), hd->transform());
    EXPECT_EQ(hd->MagazineOrigin->localPosition(), Vector3(0, -0.1f, 0.2f));

    hand->SetPosition({1, 1.2f, 0.3f});
    hd->AttachToHand(hand);
    Engine::RunFrames(1);
    // 1.2 + 0.05 = 1.25: the quarter turn of OffsetRotation is about the y axis and leaves an
    // offset along y as it is.
    EXPECT_LT((magazine->position() - Vector3(1, 1.25f, 0.3f)).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(magazine->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    // The offset is turned by the magazine's own pose; the rotation follows the hand's.
    hand->SetPosition({2, 1.2f, 0.3f});
    hand->SetRotation(Quaternion::Euler(30, 0, 0));
    // Worked out before the frame runs, because the position uses the magazine's pose from the
    // frame before. That pose is still the pure y turn, so expected is (2, 1.25, 0.3); the tilted
    // pose would give another point.
    const Vector3 expected = Vector3(2, 1.2f, 0.3f) + magazine->TransformVector({0, 0.05f, 0});
    Engine::RunFrames(1);
    EXPECT_LT((magazine->position() - expected).magnitude(), 1e-4f);
    // The hand's rotation stands on the left, so the offset is applied in the hand's own axes;
    // swapping the two gives a different rotation.
    EXPECT_LT(Quaternion::Angle(magazine->rotation(), Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 90, 0)), 0.01f);

    hd->Deattach();
    Engine::RunFrames(1);
    EXPECT_EQ(magazine->localPosition(), Vector3(0, -0.1f, 0.2f));
    EXPECT_LT(Quaternion::Angle(magazine->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(WeaponVisualsTest, AWeaponCastsShadowsInTheHandAndLyingLooseButNotInItsSlot) {
    CountingWeapon* w = nullptr;
    MeshRenderer* body = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("rifle");
        w = o->AddComponent<CountingWeapon>();
        body = o->AddComponent<MeshRenderer>();
        auto* shadows = o->AddComponent<WeaponShadowController>();
        shadows->Owner = w;
        shadows->Renderers.emplace_back(body);
    }
    struct Step {
        const char* what;
        void (Weapon::*call)();
        ShadowCastingMode expect;
    };
    // The order matters, as the weapon keeps its state between steps: after UnGrip it is still
    // attached from the first step, so its shadows go off again until Deattached leaves it loose.
    for (Step s : {Step{"put in its slot", &Weapon::Attached, ShadowCastingMode::Off},
                   Step{"gripped", &Weapon::Grip, ShadowCastingMode::On},
                   Step{"let go of", &Weapon::UnGrip, ShadowCastingMode::Off},
                   Step{"taken out", &Weapon::Deattached, ShadowCastingMode::On}}) {
        (w->*s.call)();
        // Read straight after the call, so the controller has to react within it and not on a
        // later frame.
        EXPECT_EQ(body->shadowCastingMode, s.expect) << s.what;
    }
}

TEST_F(WeaponVisualsTest, ShotsPlayTheMuzzleAndASoundAndReloadsTheirClips) {
    CountingWeapon* w = nullptr;
    ParticleSystem* flash = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("rifle");
        w = o->AddComponent<CountingWeapon>();
        flash = SceneObject::Create("flash", o->transform())->AddComponent<ParticleSystem>();
        flash->playOnAwake = false;
        auto* source = o->AddComponent<AudioSource>();
        source->playOnAwake = false;
        auto* fx = o->AddComponent<WeaponFX>();
        fx->OwnerWeapon = w;
        fx->ShootSource = source;
        fx->Particles.emplace_back(flash);
        fx->ShootSounds = {AudioClips::Noise("shot_a", 0.1f), AudioClips::Noise("shot_b", 0.1f)};
        fx->ReloadStartSound = AudioClips::Beep("mag_out", 300, 0.1f);
        fx->ReloadEndSound = AudioClips::Beep("mag_in", 400, 0.1f);
    }
    Engine::RunFrames(1);
    EXPECT_FALSE(flash->isPlaying());
    for (int i = 0; i < 4; ++i) w->ShootEvent.Invoke();
    EXPECT_TRUE(flash->isPlaying());
    // Which of the two clips a shot takes is left open; the sum holds the four shots to four
    // sounds.
    EXPECT_EQ(Played("shot_a") + Played("shot_b"), 4);
    w->StartReloadEvent.Invoke();
    w->EndReloadEvent.Invoke();
    EXPECT_EQ(Played("mag_out"), 1);
    EXPECT_EQ(Played("mag_in"), 1);
}

TEST_F(WeaponVisualsTest, TheTestPanelDrivesTheTriggerAndTheReload) {
    CountingWeapon* w = nullptr;
    WeaponTester* panel = nullptr;
    {
        CreationBatch batch;
        auto* o = SceneObject::Create("rifle");
        w = o->AddComponent<CountingWeapon>();
        w->SetBulletMax(30);
        panel = o->AddComponent<WeaponTester>();
        panel->Target = w;
    }
    panel->ShootDown();
    EXPECT_TRUE(w->ActionActive);
    panel->ShootPress();
    panel->ShootPress();
    panel->ShootUp();
    EXPECT_FALSE(w->ActionActive);
    // ShootDown gives one start and no press, the two ShootPress calls give the two presses, and
    // ShootUp gives one end.
    EXPECT_EQ((std::vector<int>{w->starts, w->presses, w->ends}), (std::vector<int>{1, 2, 1}));
    panel->Reload();
    EXPECT_EQ(w->Bullets(), 30);
}
