// Collected currency flies to its counter: one icon per unit, a set delay apart, each with a sound, along
// the curve cut to the way between the two points, and held while time stands still.
#include <gtest/gtest.h>

#include "frame/GlobalAudio.h"
#include "frame/currency/FlyCurrencyController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Builds the scene for the flights: a main camera, an audio source for the system sounds, a canvas
// that is both the controller's object and its fly area, and a counter as the target.
class FlyCurrencyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        // Sounds() counts entries in the device's records, so those of earlier tests are cleared
        // first.
        AudioDevice::ClearRecords();
        SceneObject* cam = SceneObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto* audio = SceneObject::Create("Audio")->AddComponent<GlobalAudio>();
        auto* source = SceneObject::Create("SystemAudio")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        audio->System = source;
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        fly = canvas->gameObject()->AddComponent<FlyCurrencyController>();
        fly->FlyArea = canvas;
        RectTransform* counter = RectTransform::Create("Counter", canvas->transform());
        counter->transform()->SetPosition({1000, 650, 0});
        fly->BlueprintView = counter;
        // The static variable registers the template once per process, although SetUp runs again
        // for each test.
        static const ObjectTemplate* icon = TemplateRegistry::Register("TestFlyIcon", "test-fly-icon", [](Transform* parent) {
            RectTransform* r = RectTransform::Create("FlyIcon", parent);
            // Icons are made inactive, so Icons() finds just those that the controller has
            // switched on.
            r->gameObject()->SetActive(false);
            return r->gameObject();
        });
        fly->BlueprintFlyTemplate = icon;
        sound = AudioClips::Beep("TestBlueprint", 880, 0.05f);
        source_ = SceneObject::Create("Room")->transform();
        source_->SetPosition({0, 0, 10});
    }
    // The controller tells how many icons fly but not which, so they are found by the name the
    // template gives them.
    static std::vector<Transform*> Icons() {
        std::vector<Transform*> out;
        for (SceneObject* o : AllSceneObjects())
            if (o->name == "FlyIcon" && o->activeInHierarchy()) out.push_back(o->transform());
        return out;
    }
    int Sounds() const {
        int n = 0;
        for (const AudioRecord& r : AudioDevice::Records()) n += r.clip == "TestBlueprint";
        return n;
    }
    FlyCurrencyController* fly = nullptr;
    AudioClip* sound = nullptr;
    Transform* source_ = nullptr;
};

TEST_F(FlyCurrencyTest, AStackStartsOneFlightPerUnitADelayApartEachWithASound) {
    // A stack of zero units must start no flight, not even the one that otherwise starts at once.
    fly->FlyStack(source_, fly->BlueprintView->transform(), fly->BlueprintFlyTemplate, 0, 0.1f, sound);
    Engine::Step();
    EXPECT_EQ(fly->Flying(), 0);

    fly->FlyStack(source_, fly->BlueprintView->transform(), fly->BlueprintFlyTemplate, 5, 0.1f, sound);
    // The first unit leaves inside the call, before a frame has run; the others wait for their
    // delay.
    EXPECT_EQ(fly->Flying(), 1);
    // At 60 frames a second, 7 frames are about 0.117 s, enough for the second start. The 18 below
    // bring it to 25 frames, about 0.417 s, past the fifth start at 0.4 s.
    Engine::RunFrames(7);   // past 0.1 s
    EXPECT_EQ(fly->Flying(), 2);
    Engine::RunFrames(18);  // past 0.4 s
    EXPECT_EQ(fly->Flying(), 5);
    EXPECT_EQ(Sounds(), 5);
    // The first icon lasts 0.5 s and one frame more.
    Engine::RunFrames(7);
    // After 32 frames, about 0.53 s, the first icon is done, while the second, started at 0.1 s,
    // flies until about 0.6 s.
    EXPECT_EQ(fly->Flying(), 4);
    // The last icon starts at 0.4 s and flies for 0.5 s, so 62 frames in all, about 1.03 s, see it
    // land.
    Engine::RunFrames(30);
    EXPECT_EQ(fly->Flying(), 0);
    Engine::Step();
    EXPECT_TRUE(Icons().empty());
}

TEST_F(FlyCurrencyTest, TheCurveIsCutToTheWayAndTimeAtZeroHoldsTheIcons) {
    const Vector3 from{100, 100, 0}, to{1000, 650, 0};
    fly->FlyCurve = Curve({{0, 0, 0, 0}, {0.5f, 1.6f, 0, 0}, {1, 1, 0, 0}});  // overshoots half-way
    fly->Fly(from, to, fly->BlueprintFlyTemplate, sound);
    ASSERT_EQ(Icons().size(), 1u);
    Transform* icon = Icons()[0];
    const Vector3 start = icon->position();
    // The start is scattered by up to 50 units on each axis, so it is compared within that range
    // and not for equality.
    EXPECT_LE(std::abs(start.x - from.x), 50);
    EXPECT_LE(std::abs(start.y - from.y), 50);
    // 15 frames are 0.25 s, half of the flight, where the curve gives 1.6. Without the cut the
    // icon would be near x = 100 + 900 * 1.6 = 1540, far past the target at 1000.
    Engine::RunFrames(15);
    EXPECT_LT(Vector3::Distance(icon->position(), to), 1e-3f);  // cut at the target

    fly->FlyCurve = Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    Time::SetTimeScale(0);
    fly->Fly(from, to, fly->BlueprintFlyTemplate, sound);
    // The first icon is still in flight, so the new one is taken from the end of the list.
    Transform* held = Icons().back();
    const Vector3 at = held->position();
    // One second is twice the length of a flight, so an icon that ignored the time scale would
    // have moved and landed by now.
    Engine::RunFrames(60);
    EXPECT_EQ(held->position(), at);
    Time::SetTimeScale(1);
    // 40 frames, about 0.67 s, are enough for both icons: the first was held too and still had
    // half its way to go.
    Engine::RunFrames(40);
    EXPECT_TRUE(Icons().empty());
}

}  // namespace
