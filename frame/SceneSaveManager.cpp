#include "frame/SceneSaveManager.h"

#include "frame/EntitySerializer.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

bool SceneSaveManager::LevelIsFirstLoaded() const { return EntitySerializer::LevelIsFirstLoaded(LevelName); }

void SceneSaveManager::Awake() {
    if (Instance && Instance.Get() != this) return;
    LevelName = gameObject()->scene() ? gameObject()->scene()->name : std::string();
    Instance = this;
    // The serializer comes with the start-up scene; a scene opened first (started straight into the menu)
    // places it itself, so its stored entry is applied either way.
    if (!EntitySerializer::Instance) SceneObject::Create("EntitySerializer")->AddComponent<EntitySerializer>();
    if (EntitySerializer* s = EntitySerializer::Instance.Get()) s->ApplyStoredDataToLevel(LevelName);
    Log::Info(LevelName + ": Loaded");
}

void SceneSaveManager::OnApplicationPause(bool paused) {
    if (paused && SaveOnQuit) Save();
}

void SceneSaveManager::Save() {
    EntitySerializer* s = EntitySerializer::Instance.Get();
    if (!s) {
        Log::Error("No entity serializer: " + LevelName + " not saved", gameObject());
        return;
    }
    s->Save(LevelName);
    Log::Info(LevelName + ": Saved");
}

void SceneSaveManager::Delete() {
    if (EntitySerializer* s = EntitySerializer::Instance.Get()) s->Delete(LevelName);
    Log::Info(LevelName + ": Save Deleted");
}
