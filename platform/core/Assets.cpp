/*
 * Loads JSON resources into typed assets, keeps them by path, and gives asset types the helpers
 * they read their fields with. LoadAsset tries the loaded assets, then the remembered failures,
 * then text from memory or disk, which Parse turns into an object through the factory registered
 * for its "$type". While that object's Read runs, its path sits on a per-thread stack, and log
 * lines and noted references take their owner from the top of it. The JsonRead functions log a
 * value of the wrong kind and leave a missing field's default alone, so one faulty field need not
 * fail the asset.
 */
#include "platform/core/Assets.h"

#include "platform/core/Os.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Built on the first call, so a Register made while other statics are still being initialised
// finds the map ready.
std::map<std::string, AssetTypes::Factory>& Factories() {
    static std::map<std::string, AssetTypes::Factory> f;
    return f;
}
struct Cache {
    std::string root = Os::ContentDir() + "/resources";
    // Owns the assets; LoadAsset hands out plain pointers into it, which die with their entry.
    std::map<std::string, std::unique_ptr<DataAsset>> loaded;
    // Only the presence of a key counts. It keeps a bad path from being read and logged again on
    // each request.
    std::map<std::string, bool> failed;
    std::map<std::string, std::string> inMemory;
    std::vector<AssetReference> references;
};
// The assets being read, innermost last (a Read may load another asset).
thread_local std::vector<std::string> t_reading;
Cache& TheCache() {
    static Cache c;
    return c;
}

std::unique_ptr<DataAsset> Parse(const std::string& path, const std::string& text) {
    // With exceptions off, bad syntax comes back as a discarded value, which the next line tests.
    // The object test matters as well, as a "$type" can only be looked up in an object.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(fmt::format("Resource '{0}' could not be read: not a JSON object", path));
        return nullptr;
    }
    auto typeIt = j.find("$type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        Log::Error(fmt::format("Resource '{0}' has no \"$type\"", path));
        return nullptr;
    }
    auto asset = AssetTypes::Create(typeIt->get<std::string>());
    if (!asset) {
        Log::Error(fmt::format("Resource '{0}' names an unknown type '{1}'", path, typeIt->get<std::string>()));
        return nullptr;
    }
    // Set before Read, so that Read can already use them. The name is the last part of the path:
    // "ui/icons/gold" gives "gold".
    asset->path = path;
    asset->name = fs::path(path).filename().string();
    // Both ways out of Read must pop this again, or later log lines and references would be put
    // down to this asset.
    t_reading.push_back(path);
    try {
        asset->Read(j);
    } catch (const std::exception& e) {
        t_reading.pop_back();
        Log::Error(fmt::format("Resource '{0}' could not be read: {1}", path, e.what()));
        return nullptr;
    }
    t_reading.pop_back();
    return asset;
}

// An empty file counts as read; its empty text is then turned down by Parse.
bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// "Field 'key'", and the asset being read where there is one, so that a problem names its file.
std::string FieldName(const char* key) {
    const std::string reading = Resources::Reading();
    return reading.empty() ? fmt::format("Field '{0}'", key) : fmt::format("Field '{0}' of resource '{1}'", key, reading);
}
void WrongType(const char* key, const char* want) {
    Log::Error(fmt::format("{0} should be {1}; keeping the default", FieldName(key), want));
}
}  // namespace

// Registering a type name again replaces its factory.
void AssetTypes::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }
std::unique_ptr<DataAsset> AssetTypes::Create(const std::string& type) {
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : it->second();
}
bool AssetTypes::Has(const std::string& type) { return Factories().count(type) > 0; }

// The cache keeps ownership. The pointer holds until UnloadAll, or until AddInMemory or
// RemoveInMemory is called for the same path.
DataAsset* Resources::LoadAsset(const std::string& path) {
    auto& c = TheCache();
    auto it = c.loaded.find(path);
    if (it != c.loaded.end()) return it->second.get();
    // A failed path stays failed, even if its file appears later, until one of those same calls
    // clears it.
    if (c.failed.count(path)) return nullptr;
    std::string text;
    auto mem = c.inMemory.find(path);
    // Text in memory wins over a file of the same path. On disk "weapons/axe" means
    // weapons/axe.json under the root, and a path containing ".." is reported as not found.
    if (mem != c.inMemory.end()) {
        text = mem->second;
    } else if (path.find("..") != std::string::npos || !ReadFile(fs::path(c.root) / (path + ".json"), text)) {
        Log::Error(fmt::format("Resource not found: {0}", path));
        c.failed[path] = true;
        return nullptr;
    }
    auto asset = Parse(path, text);
    if (!asset) {
        c.failed[path] = true;
        return nullptr;
    }
    DataAsset* raw = asset.get();
    c.loaded[path] = std::move(asset);
    return raw;
}

// Returns assets in path order and leaves out those that fail to load, which LoadAsset has logged.
std::vector<DataAsset*> Resources::LoadAllAssets(const std::string& folder) {
    std::vector<DataAsset*> out;
    for (const std::string& p : Paths(folder))
        if (DataAsset* a = LoadAsset(p)) out.push_back(a);
    return out;
}

// visit must not unload assets: erasing the entry being visited would break the loop.
void Resources::ForEachLoaded(const std::function<void(DataAsset*)>& visit) {
    for (auto& [path, asset] : TheCache().loaded) visit(asset.get());
}

std::vector<std::string> Resources::Paths(const std::string& folder) {
    auto& c = TheCache();
    std::vector<std::string> paths;
    fs::path base = fs::path(c.root) / folder;
    std::error_code ec;
    if (fs::is_directory(base, ec)) {
        for (auto& entry : fs::recursive_directory_iterator(base, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Relative to the root and not to folder, without the extension, so that the result
            // can be passed straight to LoadAsset.
            fs::path rel = fs::relative(entry.path(), c.root, ec);
            rel.replace_extension();
            paths.push_back(rel.generic_string());
        }
    }
    // The added slash keeps folder "ui" from matching "uiold/x".
    for (auto& [p, text] : c.inMemory)
        if (folder.empty() || p.rfind(folder + "/", 0) == 0) paths.push_back(p);
    // unique only removes neighbours, so the sort must come first. A path both on disk and in
    // memory is then listed once.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// Assets and failures already cached are kept; UnloadAll makes their paths read from the new root.
void Resources::SetRoot(const std::string& folder) { TheCache().root = folder; }
const std::string& Resources::Root() { return TheCache().root; }
namespace {
// Removes the references this asset makes, not those that others make to it.
void DropReferencesOf(const std::string& owner) {
    std::erase_if(TheCache().references, [&](const AssetReference& r) { return r.owner == owner; });
}
}  // namespace
// Forgets everything known of the path, so that the next load reads the new text, even after an
// earlier failure. Dropping its references keeps that second read from listing them twice.
void Resources::AddInMemory(const std::string& path, const std::string& jsonText) {
    auto& c = TheCache();
    c.inMemory[path] = jsonText;
    c.failed.erase(path);
    c.loaded.erase(path);
    DropReferencesOf(path);
}
// The path falls back to its file on disk, if there is one, at the next load.
void Resources::RemoveInMemory(const std::string& path) {
    auto& c = TheCache();
    c.inMemory.erase(path);
    c.failed.erase(path);
    c.loaded.erase(path);
    DropReferencesOf(path);
}
// Texts in memory are kept, so those assets can be loaded again.
void Resources::UnloadAll() {
    auto& c = TheCache();
    c.loaded.clear();
    c.failed.clear();
    c.references.clear();
}
const std::vector<AssetReference>& Resources::References() { return TheCache().references; }
void Resources::NoteReference(const char* field, const std::string& target,
                              std::function<bool(const DataAsset*)> isExpectedType) {
    // Outside an asset's Read there is no owner to record, so the call does nothing. In nested
    // loads the innermost asset is the owner.
    if (t_reading.empty()) return;
    TheCache().references.push_back({t_reading.back(), field ? field : "", target, std::move(isExpectedType)});
}
std::string Resources::Reading() { return t_reading.empty() ? std::string() : t_reading.back(); }

// ---- Curve

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Evaluate needs the keys in order of time. Keys with equal times may end up in either order,
    // as std::sort is not stable.
    std::sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}
Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Using the slope as both tangents makes the cubic a straight line: (0, 0) to (2, 4) has slope
    // 2. Equal times get slope 0 in place of a division by zero.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, s, s}, {t1, v1, s, s}});
}
Curve Curve::Constant(float t0, float t1, float v) { return Curve({{t0, v, 0, 0}, {t1, v, 0, 0}}); }
// Flat tangents make it start and end slowly: from 0 to 1, a quarter of the way in gives 0.156 and
// half way gives 0.5.
Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }
void Curve::AddKey(Keyframe k) {
    _keys.push_back(k);
    std::sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}
float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0;
    // Outside the keys the end values hold. These two lines also settle a curve with one key, so
    // the search below has at least two.
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    size_t i = 1;
    while (i < _keys.size() && _keys[i].time < t) ++i;
    const Keyframe& a = _keys[i - 1];
    const Keyframe& b = _keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are per unit of time, hence the dt factor below. For keys
    // (0, 0) and (2, 4) with tangents 2, t = 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
// Takes a bare list of keys or an object with a "keys" list; anything else gives an empty curve,
// which evaluates to 0.
Curve Curve::FromJson(const Json& j) {
    const Json* keys = &j;
    if (j.is_object() && j.contains("keys")) keys = &j["keys"];
    std::vector<Keyframe> out;
    if (!keys->is_array()) return Curve();
    for (auto& k : *keys) {
        Keyframe f;
        // [time, value] leaves the tangents at their defaults; it takes four entries to set them,
        // in before out.
        if (k.is_array() && k.size() >= 2) {
            f.time = k[0].get<float>();
            f.value = k[1].get<float>();
            if (k.size() >= 4) {
                f.inTangent = k[2].get<float>();
                f.outTangent = k[3].get<float>();
            }
        } else if (k.is_object()) {
            f.time = k.value("time", 0.0f);
            f.value = k.value("value", 0.0f);
            f.inTangent = k.value("inTangent", 0.0f);
            f.outTangent = k.value("outTangent", 0.0f);
        }
        out.push_back(f);
    }
    return Curve(std::move(out));
}

// ---- Sprite, AudioClip

void Sprite::Read(const Json& j) {
    JsonRead::Field(j, "width", width);
    JsonRead::Field(j, "height", height);
    JsonRead::Field(j, "color", color);
    JsonRead::Field(j, "texture", texture);
    // Applies only with exactly four entries; any other shape keeps the default without a log
    // line.
    if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
        border = Vector4(j["border"][0].get<float>(), j["border"][1].get<float>(), j["border"][2].get<float>(),
                         j["border"][3].get<float>());
}
void AudioClip::Read(const Json& j) {
    JsonRead::Field(j, "length", length);
    JsonRead::Field(j, "file", file);
}
REGISTER_DATA_ASSET(Sprite);
REGISTER_DATA_ASSET(AudioClip);

// ---- JsonRead

namespace JsonRead {
// A field that is there and not null, stored by `read`, which says whether the value was of its kind (the
// log line then says it wanted `want`).
template <class T, class Read>
bool ReadField(const Json& j, const char* key, T& out, Read read, const char* want) {
    // Null counts as absent and neither is logged. True means that a value was stored.
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!read(*it, out)) {
        WrongType(key, want);
        return false;
    }
    return true;
}
// CHECK is an expression on v, the lambda's parameter. It runs before get, which would otherwise
// cut 1.5 down to 1 for an int field.
#define RIDGELINE_FIELD(TYPE, CHECK, WANT)                                  \
    bool Field(const Json& j, const char* key, TYPE& out) {                 \
        return ReadField(                                                   \
            j, key, out,                                                    \
            [](const Json& v, TYPE& o) {                                    \
                if (!(CHECK)) return false;                                 \
                o = v.get<TYPE>();                                          \
                return true;                                                \
            },                                                              \
            WANT);                                                          \
    }
// The whole-number fields refuse 2.0, while float and double also accept 2.
RIDGELINE_FIELD(bool, v.is_boolean(), "true or false")
RIDGELINE_FIELD(int, v.is_number_integer(), "a whole number")
RIDGELINE_FIELD(int64_t, v.is_number_integer(), "a whole number")
RIDGELINE_FIELD(float, v.is_number(), "a number")
RIDGELINE_FIELD(double, v.is_number(), "a number")
RIDGELINE_FIELD(std::string, v.is_string(), "a text")
#undef RIDGELINE_FIELD

bool ToVector3(const Json& v, Vector3& out) {
    // Two numbers are enough: z becomes 0 when the third is absent or not a number.
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
        out = Vector3(v[0].get<float>(), v[1].get<float>(), v.size() > 2 && v[2].is_number() ? v[2].get<float>() : 0.0f);
        return true;
    }
    if (v.is_object()) {
        out = Vector3(v.value("x", 0.0f), v.value("y", 0.0f), v.value("z", 0.0f));
        return true;
    }
    return false;
}
bool ToColor(const Json& v, Color& out) {
    if (v.is_array() && v.size() >= 3) {
        // Without a fourth entry the colour is opaque: [1, 0.5, 0] gets alpha 1.
        out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f);
        return true;
    }
    if (v.is_object()) {
        out = Color(v.value("r", 0.0f), v.value("g", 0.0f), v.value("b", 0.0f), v.value("a", 1.0f));
        return true;
    }
    return false;
}
bool Field(const Json& j, const char* key, Vector2& out) {
    auto read = [](const Json& v, Vector2& o) {
        // Goes through Vector3 to accept the same list and object forms; z is dropped.
        Vector3 v3;
        if (!ToVector3(v, v3)) return false;
        o = Vector2(v3.x, v3.y);
        return true;
    };
    return ReadField(j, key, out, read, "a vector");
}
bool Field(const Json& j, const char* key, Vector3& out) { return ReadField(j, key, out, ToVector3, "a vector"); }
bool Field(const Json& j, const char* key, Color& out) { return ReadField(j, key, out, ToColor, "a colour"); }
bool Field(const Json& j, const char* key, Curve& out) {
    auto read = [](const Json& v, Curve& o) {
        // FromJson would turn a number or text into an empty curve; refusing it here keeps the
        // default and logs it.
        if (!v.is_array() && !v.is_object()) return false;
        o = Curve::FromJson(v);
        return true;
    };
    return ReadField(j, key, out, read, "a curve");
}
template <class T, class Check>
bool ListField(const Json& j, const char* key, std::vector<T>& out, Check check, const char* want) {
    auto read = [&check](const Json& v, std::vector<T>& o) {
        if (!v.is_array()) return false;
        // Collected aside, so that one bad entry leaves out whole: [1, 2, "x"] for an int list
        // keeps the default and not 1, 2.
        std::vector<T> list;
        for (auto& e : v) {
            if (!check(e)) return false;
            list.push_back(e.template get<T>());
        }
        o = std::move(list);
        return true;
    };
    return ReadField(j, key, out, read, want);
}
// The pointer leads into j and holds only while j lives unchanged. Null means absent or not a
// list, and only the latter is logged.
const Json* List(const Json& j, const char* key, const char* want) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
        WrongType(key, want);
        return nullptr;
    }
    return &*it;
}
// Only logs; what becomes of the entry is up to the caller.
void WrongEntry(const char* key, const char* want) {
    Log::Error(fmt::format("{0}: an entry is not {1}", FieldName(key), want));
}
bool Field(const Json& j, const char* key, std::vector<std::string>& out) {
    return ListField(j, key, out, [](const Json& e) { return e.is_string(); }, "a list of texts");
}
bool Field(const Json& j, const char* key, std::vector<int>& out) {
    return ListField(j, key, out, [](const Json& e) { return e.is_number_integer(); }, "a list of whole numbers");
}
// Whole numbers pass too: [1, 2.5] gives 1.0 and 2.5.
bool Field(const Json& j, const char* key, std::vector<float>& out) {
    return ListField(j, key, out, [](const Json& e) { return e.is_number(); }, "a list of numbers");
}
}  // namespace JsonRead
