/*
 * Finds entities in the scene and turns their state into JSON records and back. GetData gathers
 * the ID, active flag, transform and one string per listed component, and ToJson writes them;
 * FromJson parses such text into a BasicData, which SetData applies to an entity. The component
 * strings carry no names: a position in CmpsData stands for the same position in
 * SerializableComponents, so reordering that list breaks older records.
 */
#include "frame/Entity.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <random>

#include "frame/ISerializeSave.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

std::vector<Entity*> Entity::LiveEntities() {
    // Walks the scene objects rather than a list kept at creation: an entity under an inactive parent has
    // never woken, and it is still saved and restored.
    std::vector<Entity*> out;
    for (SceneObject* o : AllSceneObjects())
        for (Entity* e : o->GetComponents<Entity>()) out.push_back(e);
    return out;
}

// Scans the whole scene on each call and returns the first match, so duplicate IDs hide the later
// entities. Null when none matches.
Entity* Entity::GetEntityByID(const std::string& id) {
    for (Entity* e : LiveEntities())
        if (e->ID == id) return e;
    return nullptr;
}

std::string Entity::GetNewGUID() {
    static std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<uint64_t> d;
    // The two 64-bit draws are cut into groups of 8-4-4-4-12 hex digits: an a of
    // 0x1122334455667788 gives 11223344-5566-7788, and b fills the last two groups.
    const uint64_t a = d(engine), b = d(engine);
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xffff, b >> 48,
                       b & 0xffffffffffffull);
}

std::string Entity::ToJson(const BasicData& d) {
    nlohmann::ordered_json j;
    j["PrefabGUID"] = d.PrefabGUID;
    j["ID"] = d.ID;
    j["Active"] = d.Active;
    j["Pos"] = {{"x", d.Pos.x}, {"y", d.Pos.y}, {"z", d.Pos.z}};
    j["Rot"] = {{"x", d.Rot.x}, {"y", d.Rot.y}, {"z", d.Rot.z}, {"w", d.Rot.w}};
    j["CmpsData"] = d.CmpsData;
    return j.dump();
}

// Empty text counts as a default record and succeeds; text that is not a JSON object fails. A
// field that is absent or of the wrong type keeps its default instead of failing the record.
bool Entity::FromJson(const std::string& text, BasicData& d) {
    d = {};
    if (text.empty()) return true;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    auto str = [&j](const char* k, std::string& out) {
        if (j.contains(k) && j[k].is_string()) out = j[k].get<std::string>();
    };
    str("PrefabGUID", d.PrefabGUID);
    str("ID", d.ID);
    if (j.contains("Active") && j["Active"].is_boolean()) d.Active = j["Active"].get<bool>();
    auto num = [](const nlohmann::json& o, const char* k, float& out) {
        if (o.is_object() && o.contains(k) && o[k].is_number()) out = o[k].get<float>();
    };
    if (j.contains("Pos")) {
        num(j["Pos"], "x", d.Pos.x);
        num(j["Pos"], "y", d.Pos.y);
        num(j["Pos"], "z", d.Pos.z);
    }
    if (j.contains("Rot")) {
        num(j["Rot"], "x", d.Rot.x);
        num(j["Rot"], "y", d.Rot.y);
        num(j["Rot"], "z", d.Rot.z);
        num(j["Rot"], "w", d.Rot.w);
    }
    // A non-string entry becomes an empty string rather than being dropped, so the later ones keep
    // their index.
    if (j.contains("CmpsData") && j["CmpsData"].is_array())
        for (const auto& c : j["CmpsData"]) d.CmpsData.push_back(c.is_string() ? c.get<std::string>() : std::string());
    return true;
}

std::string Entity::GetData() {
    BasicData d;
    d.ID = ID;
    d.Active = gameObject()->activeSelf();
    d.Pos = transform()->position();
    d.Rot = transform()->rotation();
    // Sized up front, so a null or non-saving component leaves an empty string and the rest keep
    // their index.
    d.CmpsData.resize(SerializableComponents.size());
    for (size_t i = 0; i < SerializableComponents.size(); ++i) {
        SceneComponent* c = SerializableComponents[i].Get();
        if (!c) continue;
        for (SceneComponent* other : c->gameObject()->GetComponents<SceneComponent>())
            if (auto* s = dynamic_cast<ISerializeSave*>(other)) {
                d.CmpsData[i] = s->GetSaveData();
                break;
            }
    }
    return ToJson(d);
}

void Entity::SetData(const BasicData& record) {
    _isLoaded = true;
    ID = record.ID;
    if (SaveTransform) transform()->SetPositionAndRotation(record.Pos, record.Rot);
    // Comes after the ID and transform, so code woken by the activation already sees what was
    // restored of them.
    if (SaveActive) gameObject()->SetActive(record.Active);
    for (size_t i = 0; i < record.CmpsData.size(); ++i) {
        // A record from older content may list more components than the entity has now.
        auto* s = i < SerializableComponents.size() ? dynamic_cast<ISerializeSave*>(SerializableComponents[i].Get()) : nullptr;
        if (!s) {
            Log::Warning(fmt::format("Load error: Interface ISaveSerialized not exist: Entity Name = {0} ID = {1} Component Index = {2}",
                                     gameObject()->name, ID, i),
                         gameObject());
            continue;
        }
        // An exception from one component is logged and the loop goes on, so the others still get
        // their data.
        try {
            s->SetSaveData(record.CmpsData[i]);
        } catch (const std::exception& e) {
            Log::Error(std::string("SET SAVE DATA ERROR ") + e.what(), gameObject());
        }
    }
}
