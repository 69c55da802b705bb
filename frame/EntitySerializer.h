#pragma once
// Holds the scene save record "GameData" in memory: one entry per scene with the records of its
// entities. Saving a scene writes the whole record as one store write.
#include <string>
#include <vector>

#include "frame/Entity.h"

class EntitySerializer : public SceneComponent {
public:
    struct SceneData {
        std::string LevelName;
        bool IsFirstLoaded = true;
        std::vector<std::string> Entities;
    };
    struct GameData {
        std::vector<SceneData> Scenes;
    };

    static inline Ref<EntitySerializer> Instance;
    static constexpr const char* RecordKey = "GameData";
    bool DontDestroy = true;

    void Awake() override;

    static bool LevelIsFirstLoaded(const std::string& levelName);
    static Entity* GetEntityByID(const std::string& id) { return Entity::GetEntityByID(id); }
    void Save(const std::string& levelName);
    void Load(const std::string& levelName) { ApplyStoredDataToLevel(levelName); }
    void ApplyStoredDataToLevel(const std::string& levelName);
    void Delete(const std::string& levelName);
    const GameData& Record() const { return _record; }

    static std::string ToJson(const GameData& data);
    // False for a text that is not a record; data is then left empty.
    static bool FromJson(const std::string& text, GameData& data);

private:
    SceneData* Find(const std::string& levelName);
    GameData _record;
};
