// The scene save record: a first visit, the save on leaving, the restore on the next visit; entities
// without an ID; a damaged record; and the game-state enablers that read saved progress.
#include <gtest/gtest.h>

#include "frame/Entity.h"
#include "frame/EntitySerializer.h"
#include "frame/GameStateEnablers.h"
#include "frame/ISerializeSave.h"
#include "frame/SceneSaveManager.h"
#include "levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"

namespace {
// A component with a single bit of state, saved as "on" or "off". The text "boom" makes the
// restore throw, which lets a test play a component that can't read its record.
class Flag : public SceneComponent, public ISerializeSave {
public:
    bool On = false;
    std::string GetSaveData() override { return On ? "on" : "off"; }
    void SetSaveData(const std::string& text) override {
        if (text == "boom") throw std::runtime_error("bad record");
        On = text == "on";
    }
};

class SceneSaveRecordTest : public EngineTest {
protected:
    // A scene with a manager and two entities (one without an ID), as a recipe would build it.
    void Visit(std::function<void()> change = {}) {
        // The recipe runs anew on each load and captures the fixture, so flag points to the
        // component of the latest visit. Objects start in their default state, and any difference
        // seen afterwards comes from the saved record.
        SceneRegistry::Register("SaveTest", [this] {
            auto* a = SceneObject::Create("A");
            auto* e = a->AddComponent<Entity>();
            e->ID = "a";
            flag = a->AddComponent<Flag>();
            // Saved texts are matched to this list by position: text 0 goes to the flag, and a
            // text at index 1 has no component to go to.
            e->SerializableComponents = {flag};
            auto* b = SceneObject::Create("B");
            b->AddComponent<Entity>();  // no ID
            b->transform()->SetPosition({5, 0, 0});
            SceneObject::Create("Manager")->AddComponent<SceneSaveManager>();
        });
        SceneManager::LoadScene("SaveTest");
        // After these frames the scene is loaded and the manager is set up, so callers may use
        // flag and SceneSaveManager::Instance straight away.
        Engine::RunFrames(2);
        if (change) change();
    }
    Ref<Flag> flag;
};

TEST_F(SceneSaveRecordTest, AVisitSavesOnLeavingAndTheNextVisitRestores) {
    // Made before the scene; its Record() is what the manager's Save() fills.
    auto* serializer = SceneObject::Create("Serializer")->AddComponent<EntitySerializer>();
    Visit();
    EXPECT_TRUE(SceneSaveManager::Instance->LevelIsFirstLoaded());
    // Three kinds of state are changed, each away from what the recipe builds: component data,
    // position and the active switch.
    flag->On = true;
    FindObjectByName("A")->transform()->SetPosition({1, 2, 3});
    FindObjectByName("A")->SetActive(false);
    // Saved by hand, so the stored text can be checked while the first scene is still loaded.
    SceneSaveManager::Instance->Save();
    const std::string stored = PreferenceStore::GetString("GameData");
    // The stored flag reads the other way round from the query: it is true once the first visit is
    // saved, and LevelIsFirstLoaded() is then false on the next. The blank after the colon is part
    // of the search, so the check also depends on how the JSON is laid out.
    EXPECT_NE(stored.find("\"IsFirstLoaded\": true"), std::string::npos) << stored;
    ASSERT_EQ(serializer->Record().Scenes.size(), 1u);
    EXPECT_EQ(serializer->Record().Scenes[0].Entities.size(), 1u);  // the entity without an ID is not saved

    Visit();
    EXPECT_FALSE(SceneSaveManager::Instance->LevelIsFirstLoaded());
    // The second load replaced the component, so this is a new Flag that was built with On false.
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->On);
    SceneObject* a = flag->gameObject();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_NEAR(a->transform()->position().y, 2, 1e-5);
}

TEST_F(SceneSaveRecordTest, ADamagedRecordIsLoggedKeptAndReplacedOnlyByTheNextSave) {
    PreferenceStore::SetString("GameData", "{\"Scenes\": [oops");
    // Started before the serializer is made, because the record is read, and the error logged,
    // while the component is being added.
    LogCapture capture;
    auto* serializer = SceneObject::Create("Serializer")->AddComponent<EntitySerializer>();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unreadable"));
    EXPECT_TRUE(serializer->Record().Scenes.empty());
    EXPECT_EQ(PreferenceStore::GetString("GameData"), "{\"Scenes\": [oops");

    // A component record that throws is logged; the entity's other state still loads.
    EntitySerializer::GameData data;
    Entity::BasicData record;
    record.ID = "a";
    record.Active = true;
    // Two texts for an entity with one component: the first makes the flag throw, the second has
    // no component at its index.
    record.CmpsData = {"boom", "extra"};
    data.Scenes.push_back({"SaveTest", true, {Entity::ToJson(record)}});
    // Stored before the second serializer exists, since a serializer reads the record when it is
    // created.
    PreferenceStore::SetString("GameData", EntitySerializer::ToJson(data));
    Destroy(serializer->gameObject());
    // Cleared by hand so that the next serializer can take the place of the destroyed one.
    EntitySerializer::Instance = nullptr;
    Engine::RunFrames(1);
    SceneObject::Create("Serializer2")->AddComponent<EntitySerializer>();
    Visit();
    // The log carries the exception's own text after the fixed part.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SET SAVE DATA ERROR bad record"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Component Index = 1"));
}

TEST_F(SceneSaveRecordTest, LevelIndexEnablersAndTheFirstRunSpawner) {
    LevelManager::GlobalLevelIndex(2);
    // Builds a fresh enabler for each check, as the level is compared when the component starts.
    // The batch holds that start back until the lambda returns, so the fields set after
    // AddComponent are in place by then.
    auto make = [](int index, bool andNext) {
        CreationBatch batch;
        auto* e = SceneObject::Create("E")->AddComponent<EnableOnLevelIndex>();
        e->LevelIndex = index;
        e->AndNextLevels = andNext;
        return e;
    };
    EXPECT_FALSE(make(3, false)->gameObject()->activeSelf());
    LevelManager::GlobalLevelIndex(3);
    EXPECT_TRUE(make(3, false)->gameObject()->activeSelf());
    LevelManager::GlobalLevelIndex(4);
    // Level 4 is past 3: an exact match switches the object off, while AndNextLevels accepts it.
    EXPECT_FALSE(make(3, false)->gameObject()->activeSelf());
    EXPECT_TRUE(make(3, true)->gameObject()->activeSelf());

    int spawned = 0;
    auto spawner = [&spawned](bool autoSet) {
        CreationBatch batch;
        auto* s = SceneObject::Create("S")->AddComponent<OnFirstRunSpawner>();
        s->PPKey = "TestSpawn";
        s->AutoSetAsSpawned = autoSet;
        // The listener has to be added inside the batch too, or the event would fire before anyone
        // listens.
        s->StartEvent.AddListener([&spawned] { ++spawned; });
        return s;
    };
    spawner(false);
    spawner(false);
    // Without AutoSetAsSpawned nothing is recorded, so the second spawner fires as well.
    EXPECT_EQ(spawned, 2);
    spawner(true);
    spawner(true);
    // The first of these two fires and stores 1 under the key; the second finds it and stays
    // quiet.
    EXPECT_EQ(spawned, 3);
    EXPECT_EQ(PreferenceStore::GetInt("TestSpawn"), 1);
}
}  // namespace
