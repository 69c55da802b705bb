/*
 * Checks scene loading, template lookup, JSON data assets, curve evaluation and the scene build
 * order. The scene tests register a name with a callback that builds the scene, ask SceneManager
 * to load it, and run engine frames before looking at the outcome. Hooks and the startup step
 * append to one shared list, which the Scenes fixture empties before each of its tests. The data
 * asset tests run without that fixture: they put JSON text under a path and load it back through
 * Resources, with a capture collecting the errors they provoke.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace {
std::vector<std::string> g_calls;
class Marker : public SceneComponent {
public:
    void Awake() override { g_calls.push_back("Awake"); }
    void Start() override { g_calls.push_back("Start"); }
};
}  // namespace

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(Scenes, StartupStepsRunOnceAfterTheFirstScenesCreationHooksAndBeforeStart) {
    // Static, so the step's lambda can count without capturing a local. The initializer runs once
    // per process, so the separate assignment gives a repeated run a fresh zero.
    static int steps = 0;
    steps = 0;
    SceneManager::RegisterStartupStep([] {
        ++steps;
        g_calls.push_back("startup");
    });
    // Both scenes create a Marker, so the second load has creation hooks of its own after which a
    // step could wrongly run again.
    SceneRegistry::Register("First", [] { SceneObject::Create("m")->AddComponent<Marker>(); });
    SceneRegistry::Register("Second", [] { SceneObject::Create("m")->AddComponent<Marker>(); });
    SceneManager::LoadScene("First");
    Engine::Step();
    SceneManager::LoadScene("Second");
    Engine::RunFrames(2);
    EXPECT_EQ(steps, 1);
    // A lower bound, because the second scene may append more entries; an assert, because the
    // indexing below needs three of them.
    ASSERT_GE(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0], "Awake");
    EXPECT_EQ(g_calls[1], "startup");
    EXPECT_EQ(g_calls[2], "Start");
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndNothingChanges) {
    LogCapture capture;
    SceneRegistry::Register("Here", [] { SceneObject::Create("stays"); });
    SceneManager::LoadScene("Here");
    Engine::Step();
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // Gives the failed request a frame in which it could still replace the scene; the surviving
    // object then shows that the old one was not torn down.
    Engine::Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Here");
    EXPECT_NE(FindObjectByName("stays"), nullptr);
}

TEST_F(Scenes, SimulatedLoadTimeShowsProgressBeforeTheSceneArrives) {
    // The last argument is the simulated load time in seconds. At 60 frames a second, 10 frames
    // are about 0.17 s, a third of the way, and 40 frames are about 0.67 s, past the end.
    SceneRegistry::Register("Slow", [] {}, 0.5f);
    auto op = SceneManager::LoadSceneAsync("Slow");
    Engine::RunFrames(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 1.0f);
    Engine::RunFrames(30);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Slow");
}

TEST_F(Scenes, TemplatesAreFoundByKeyAndGuid) {
    TemplateRegistry::Register("crate", "5f1c-crate", [](Transform* p) { return SceneObject::Create("Crate", p); });
    ASSERT_NE(TemplateRegistry::FindByGuid("5f1c-crate"), nullptr);
    EXPECT_EQ(TemplateRegistry::FindByGuid("5f1c-crate")->key(), "crate");
    // The factory sets no position, so (1, 2, 3) can come only from Instantiate.
    auto* o = Instantiate(*TemplateRegistry::Find("crate"), Vector3(1, 2, 3), Quaternion::identity());
    EXPECT_EQ(o->transform()->position(), Vector3(1, 2, 3));
    LogCapture capture;
    EXPECT_EQ(Instantiate("no such template"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no such template"));
}

// ---- data assets

namespace {
class ItemAsset : public DataAsset {
public:
    std::string Key;
    int Price = 5;
    void Read(const Json& j) override {
        JsonRead::Field(j, "Key", Key);
        JsonRead::Field(j, "Price", Price);
    }
};
class GunAsset : public ItemAsset {
public:
    float Damage = 1;
    AssetRef<ItemAsset> Ammo;
    void Read(const Json& j) override {
        // The base part must be read too, or Key and Price of a gun would stay at their defaults.
        ItemAsset::Read(j);
        JsonRead::Field(j, "Damage", Damage);
        JsonRead::Field(j, "Ammo", Ammo);
    }
};
REGISTER_DATA_ASSET(ItemAsset);
REGISTER_DATA_ASSET(GunAsset);
}  // namespace

TEST(DataAssets, TypedByTheirTypeFieldSharedAndReferencedByPath) {
    Log::SetConsoleEnabled(false);
    Resources::UnloadAll();
    Resources::AddInMemory("test/Gun", R"({"$type":"GunAsset","Key":"Weapon_UMP","Damage":12.5,"Ammo":"test/Ammo"})");
    Resources::AddInMemory("test/Ammo", R"({"$type":"ItemAsset","Key":"Ammo","Price":"lots"})");
    // Asked for as the base type, yet the $type field decides which class is built. The asset's
    // name is the last part of its path.
    ItemAsset* item = Resources::Load<ItemAsset>("test/Gun");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "Gun");
    auto* gun = dynamic_cast<GunAsset*>(item);
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->Damage, 12.5f);
    // A second load, even under another type, must return the same object and not a second copy.
    EXPECT_EQ(Resources::Load<GunAsset>("test/Gun"), gun);
    // Opened after the gun has loaded, yet it must see the complaint about Price: the ammo is read
    // when Get follows the reference.
    LogCapture capture;
    ASSERT_NE(gun->Ammo.Get(), nullptr);
    EXPECT_EQ(gun->Ammo->Price, 5);  // wrong type keeps the default
    EXPECT_TRUE(capture.Contains("Price"));
    Log::SetConsoleEnabled(true);
}

TEST(DataAssets, AMalformedAssetLogsItsPathAndLoadsNothing) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    // Three ways to fail: text cut off in the middle, valid JSON with no $type, and a path that
    // was never added. The result is null for all three, so the log has to tell which path was at
    // fault.
    Resources::AddInMemory("test/Broken", R"({"$type":"ItemAsset", "Key": )");
    Resources::AddInMemory("test/Untyped", R"({"Key":"x"})");
    EXPECT_EQ(Resources::Load<ItemAsset>("test/Broken"), nullptr);
    EXPECT_EQ(Resources::Load<ItemAsset>("test/Untyped"), nullptr);
    EXPECT_EQ(Resources::Load<ItemAsset>("test/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test/Broken"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test/Untyped"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test/Missing"));
    Log::SetConsoleEnabled(true);
}

TEST(DataAssets, CurvesEvaluateByCubicHermite) {
    Curve linear = Curve::Linear(0, 0, 1, 2);
    // A quarter of the way from 0 to 2 is 0.5. Outside the keys the curve holds its end values, so
    // -1 gives 0 and 3 gives 2.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 2);
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6);  // 3t^2 - 2t^3
    // A key starts with its time and value. With flat tangents, time 1 lies midway between the
    // keys and gives the mean of 1 and 3.
    Curve fromJson = Curve::FromJson(Json::parse(R"({"keys":[[0,1,0,0],[2,3,0,0]]})"));
    EXPECT_FLOAT_EQ(fromJson.Evaluate(1), 2);
}

TEST(SceneBuildOrder, NamesScenesByIndexAndNothingOutsideIt) {
    SceneRegistry::SetBuildOrder({"First", "Second"});
    EXPECT_EQ(SceneRegistry::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneRegistry::NameAtBuildIndex(1), "Second");
    // Index 2 equals the count, so it is the first one past the end; it and -1 give an empty name
    // instead of failing.
    EXPECT_EQ(SceneRegistry::NameAtBuildIndex(2), "");
    EXPECT_EQ(SceneRegistry::NameAtBuildIndex(-1), "");
    // The order is static state that outlives the test, so it is emptied again for whatever runs
    // next.
    SceneRegistry::SetBuildOrder({});
}
