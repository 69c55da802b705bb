#pragma once
// Data assets: JSON files under content/resources/, typed by their "$type" field naming a class derived from
// DataAsset. Loaded by path (without extension), one shared instance each. Also curves, sprites, clips.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

using Json = nlohmann::json;

class DataAsset : public Object {
public:
    ~DataAsset() override = default;
    // Fills the fields from the asset's JSON. Missing fields keep their defaults.
    virtual void Read(const Json& json) {}
    // The path it was loaded from ("Orvantis/OrvantisSDKSettings"); empty for assets made in code.
    std::string path;
};

class AssetTypes {
public:
    using Factory = std::function<std::unique_ptr<DataAsset>()>;
    static void Register(const std::string& type, Factory factory);
    static std::unique_ptr<DataAsset> Create(const std::string& type);
    static bool Has(const std::string& type);
};

template <class T>
struct AssetTypeRegistration {
    explicit AssetTypeRegistration(const char* type) {
        AssetTypes::Register(type, [] { return std::make_unique<T>(); });
    }
};
// Put once in the asset type's .cpp: REGISTER_DATA_ASSET(WeaponDataSO);
#define REGISTER_DATA_ASSET(T) static const AssetTypeRegistration<T> s_assetType_##T(#T)

// A reference from one asset to another, as read from the first one's JSON. The start-up content check
// resolves each, so a dangling one is reported with its file before a scene needs it.
struct AssetReference {
    std::string owner;   // the asset whose JSON names the target
    std::string field;
    std::string target;
    std::function<bool(const DataAsset*)> isExpectedType;
};

class Resources {
public:
    // Loads and keeps one shared instance; nullptr (with one log line) when missing, malformed or of
    // another type.
    template <class T>
    static T* Load(const std::string& path) {
        DataAsset* a = LoadAsset(path);
        if (!a) return nullptr;
        T* t = dynamic_cast<T*>(a);
        if (!t) Log::Error(fmt::format("Resource '{0}' is not of the requested type", path));
        return t;
    }
    static DataAsset* LoadAsset(const std::string& path);
    // Every asset in a folder (recursively), of the type asked for.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (DataAsset* a : LoadAllAssets(folder))
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    static std::vector<DataAsset*> LoadAllAssets(const std::string& folder);
    // Every asset loaded so far (none is loaded by the walk), in path order.
    static void ForEachLoaded(const std::function<void(DataAsset*)>& visit);
    // The paths of every asset in a folder (recursively, files and in-memory ones), loaded or not.
    static std::vector<std::string> Paths(const std::string& folder);
    // Every asset of a type anywhere under the root (the service layer loads its assets by type).
    template <class T>
    static std::vector<T*> FindAllOfType() { return LoadAll<T>(""); }

    static void SetRoot(const std::string& folder);  // default: content/resources
    static const std::string& Root();
    // Tests: an asset from a JSON text under a path, as if it were a file.
    static void AddInMemory(const std::string& path, const std::string& jsonText);
    // Tests: drops such an asset again (and its loaded instance).
    static void RemoveInMemory(const std::string& path);
    // Drops every loaded instance (tests). Refs to them read as empty.
    static void UnloadAll();
    // Every reference read from the assets loaded so far (cleared with them).
    static const std::vector<AssetReference>& References();
    // Called by the typed field reads while an asset is being read; outside a read it notes nothing.
    static void NoteReference(const char* field, const std::string& target,
                              std::function<bool(const DataAsset*)> isExpectedType);
    // The asset being read now (empty outside a read), so a field's problem can name its file.
    static std::string Reading();
};

// A reference between assets: a path, resolved on use.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string p) : path(std::move(p)) {}
    AssetRef(T* asset) : _direct(asset) {}
    T* Get() const {
        if (_direct) return _direct.Get();
        return path.empty() ? nullptr : Resources::Load<T>(path);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    std::string path;

private:
    Ref<T> _direct;
};

// Keyframe curve evaluated by cubic Hermite between keys; clamped outside the first and last key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float v);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return _keys; }
    void AddKey(Keyframe k);
    int length() const { return static_cast<int>(_keys.size()); }
    // {"keys": [[time, value, in, out], ...]} or [{"time":..,"value":..,"inTangent":..,"outTangent":..}, ...]
    static Curve FromJson(const Json& j);

private:
    std::vector<Keyframe> _keys;
};

class Sprite : public DataAsset {
public:
    float width = 100, height = 100;
    Color color = Color::white();
    Vector4 border;  // left, bottom, right, top in pixels (sliced images)
    std::string texture;  // file under content/, empty for a plain quad
    void Read(const Json& j) override;
};

class AudioClip : public DataAsset {
public:
    float length = 0;
    std::string file;  // WAV under content/, empty when generated
    void Read(const Json& j) override;
};

// Typed reads of asset fields: a field of the wrong type logs one line and keeps the default.
namespace JsonRead {
bool Field(const Json& j, const char* key, bool& out);
bool Field(const Json& j, const char* key, int& out);
bool Field(const Json& j, const char* key, int64_t& out);
bool Field(const Json& j, const char* key, float& out);
bool Field(const Json& j, const char* key, double& out);
bool Field(const Json& j, const char* key, std::string& out);
bool Field(const Json& j, const char* key, Vector2& out);
bool Field(const Json& j, const char* key, Vector3& out);
bool Field(const Json& j, const char* key, Color& out);
bool Field(const Json& j, const char* key, Curve& out);
bool Field(const Json& j, const char* key, std::vector<std::string>& out);
bool Field(const Json& j, const char* key, std::vector<int>& out);
bool Field(const Json& j, const char* key, std::vector<float>& out);
template <class T, class = void>
struct IsCompleteType : std::false_type {};
template <class T>
struct IsCompleteType<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// Notes a reference to an asset of type T named by the asset being read (a list entry read by hand). Where
// T is only declared, the check can tell that the target exists but not its kind.
template <class T, bool complete = IsCompleteType<T>::value>
void NoteReference(const char* field, const std::string& target) {
    if constexpr (complete)
        Resources::NoteReference(field, target, [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; });
    else
        Resources::NoteReference(field, target, nullptr);
}
template <class T>
bool Field(const Json& j, const char* key, AssetRef<T>& out) {
    std::string p;
    if (!Field(j, key, p)) return false;
    out.path = p;
    if (!p.empty()) NoteReference<T>(key, p);
    return true;
}
template <class E>
    requires std::is_enum_v<E>
bool Field(const Json& j, const char* key, E& out) {
    int v = static_cast<int>(out);
    if (!Field(j, key, v)) return false;
    out = static_cast<E>(v);
    return true;
}
// The list under `key`, or null where it is absent or null. A field of another kind logs one line naming
// the asset being read, the key and `want`, and gives null: the caller keeps what it had.
const Json* List(const Json& j, const char* key, const char* want = "a list");
// One line for an entry of the list under `key` that is not `want`.
void WrongEntry(const char* key, const char* want);
// A list of asset paths, each noted as a reference and loaded as T. An entry that is not a path, or that
// does not load (its load logs why), is left out, or left as an empty slot where `keepSlots` (so the
// positions of the rest hold). False, with `out` as it was, where there is no list.
template <class T>
bool AssetList(const Json& j, const char* key, std::vector<Ref<T>>& out, bool keepSlots = false) {
    const Json* list = List(j, key, "a list of asset paths");
    if (!list) return false;
    std::vector<Ref<T>> items;
    for (const Json& e : *list) {
        T* item = nullptr;
        if (!e.is_string()) {
            WrongEntry(key, "an asset path");
        } else {
            NoteReference<T>(key, e.get<std::string>());
            item = Resources::Load<T>(e.get<std::string>());
        }
        if (item || keepSlots) items.emplace_back(item);
    }
    out = std::move(items);
    return true;
}
bool ToVector3(const Json& j, Vector3& out);
bool ToColor(const Json& j, Color& out);
}  // namespace JsonRead
