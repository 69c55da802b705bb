#pragma once
// A scene object whose active flag, pose and savable components are kept by the scene save record,
// known across runs by its ID.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class Entity : public SceneComponent {
public:
    struct BasicData {
        std::string PrefabGUID;
        std::string ID;
        bool Active = true;
        Vector3 Pos;
        Quaternion Rot = Quaternion::identity();
        std::vector<std::string> CmpsData;
    };

    std::string ID;
    bool SaveTransform = true;
    bool SaveActive = true;
    std::vector<Ref<SceneComponent>> SerializableComponents;
    bool IsLoaded() const { return _isLoaded; }

    virtual std::string GetData();
    virtual void SetData(const BasicData& record);
    void SetNewGUID() { ID = GetNewGUID(); }
    void DeleteEntityData() {}

    static Entity* GetEntityByID(const std::string& id);
    static std::string GetNewGUID();
    // Every entity of the loaded scenes in scene order, inactive ones included.
    static std::vector<Entity*> LiveEntities();
    static std::string ToJson(const BasicData& data);
    // False (and an empty record) for a text that is not a record.
    static bool FromJson(const std::string& text, BasicData& data);

private:
    bool _isLoaded = false;
};
