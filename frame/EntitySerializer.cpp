/*
 * Awake reads the stored text into _record once, and from then on lookups, applying and deleting
 * work on that copy. Save collects the live entities into the scene's entry and writes the whole
 * record back, so the other changes reach the store with the next Save. LevelIsFirstLoaded goes
 * through Instance and so needs Awake to have run.
 */
#include "frame/EntitySerializer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void EntitySerializer::Awake() {
    if (Instance && Instance.Get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (DontDestroy) DontDestroyOnLoad(gameObject());
    if (!PreferenceStore::HasKey(RecordKey)) return;
    // A damaged record is left as it is in the store until the next save replaces it.
    if (!FromJson(PreferenceStore::GetString(RecordKey), _record)) {
        Log::Error("Scene save record \"GameData\" is unreadable; starting without it", gameObject());
        // FromJson may have added some scenes before it met the bad one, so drop them.
        _record = {};
    }
}

// The pointer leads into _record.Scenes and is good only until a scene is added or erased.
EntitySerializer::SceneData* EntitySerializer::Find(const std::string& levelName) {
    for (SceneData& s : _record.Scenes)
        if (s.LevelName == levelName) return &s;
    return nullptr;
}

// A scene without an entry, or no live serializer, counts as a first load.
bool EntitySerializer::LevelIsFirstLoaded(const std::string& levelName) {
    EntitySerializer* self = Instance.Get();
    SceneData* entry = self ? self->Find(levelName) : nullptr;
    return entry ? entry->IsFirstLoaded : true;
}

void EntitySerializer::Save(const std::string& levelName) {
    std::vector<std::string> entities;
    for (Entity* e : Entity::LiveEntities())
        if (!e->ID.empty()) entities.push_back(e->GetData());
    // An existing entry keeps its IsFirstLoaded; its entity list is replaced whole, so entities
    // that are gone drop out.
    if (SceneData* entry = Find(levelName))
        entry->Entities = std::move(entities);
    else
        _record.Scenes.push_back({levelName, true, std::move(entities)});
    // One write: the record is whole in the store or not changed at all.
    PreferenceStore::SetString(RecordKey, ToJson(_record));
    PreferenceStore::Flush();
}

void EntitySerializer::ApplyStoredDataToLevel(const std::string& levelName) {
    SceneData* entry = Find(levelName);
    if (!entry) return;
    entry->IsFirstLoaded = false;
    std::vector<Entity*> live = Entity::LiveEntities();
    for (const std::string& text : entry->Entities) {
        Entity::BasicData record;
        if (!Entity::FromJson(text, record)) {
            Log::Error("Scene save record: an entity record is unreadable; skipped", gameObject());
            continue;
        }
        for (auto it = live.begin(); it != live.end(); ++it)
            if ((*it)->ID == record.ID) {
                (*it)->SetData(record);
                // A matched entity leaves the list, so two records with the same ID go to two
                // different entities, in scene order. The erase invalidates the iterator, hence
                // the break.
                live.erase(it);
                break;
            }
    }
}

void EntitySerializer::Delete(const std::string& levelName) {
    std::erase_if(_record.Scenes, [&](const SceneData& s) { return s.LevelName == levelName; });
}

std::string EntitySerializer::ToJson(const GameData& data) {
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const SceneData& s : data.Scenes) {
        nlohmann::ordered_json e;
        e["LevelName"] = s.LevelName;
        e["IsFirstLoaded"] = s.IsFirstLoaded;
        e["Entities"] = s.Entities;
        scenes.push_back(std::move(e));
    }
    nlohmann::ordered_json root;
    root["Scenes"] = std::move(scenes);
    return root.dump(4);
}

// A scene without a text LevelName fails the whole record; a missing or mistyped flag or entity
// list just keeps its default.
bool EntitySerializer::FromJson(const std::string& text, GameData& data) {
    data = {};
    // With exceptions off, bad text gives a discarded value, which the object test below turns
    // away.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    if (!j.contains("Scenes")) return true;
    if (!j["Scenes"].is_array()) return false;
    for (const auto& s : j["Scenes"]) {
        if (!s.is_object() || !s.contains("LevelName") || !s["LevelName"].is_string()) return false;
        SceneData d;
        d.LevelName = s["LevelName"].get<std::string>();
        if (s.contains("IsFirstLoaded") && s["IsFirstLoaded"].is_boolean()) d.IsFirstLoaded = s["IsFirstLoaded"].get<bool>();
        if (s.contains("Entities") && s["Entities"].is_array())
            for (const auto& e : s["Entities"]) d.Entities.push_back(e.is_string() ? e.get<std::string>() : std::string());
        data.Scenes.push_back(std::move(d));
    }
    return true;
}
