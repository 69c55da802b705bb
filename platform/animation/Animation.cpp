#include "platform/animation/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"

namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

std::string& RootFolder() {
    static std::string root = std::string(RIDGELINE_CONTENT_DIR) + "/animators";
    return root;
}

std::map<std::string, std::shared_ptr<AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    return cache;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

std::string ShortName(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

bool ParseParameterType(const std::string& s, AnimatorControllerParameterType& out) {
    if (s == "Float" || s == "float") out = AnimatorControllerParameterType::Float;
    else if (s == "Int" || s == "int" || s == "Integer") out = AnimatorControllerParameterType::Int;
    else if (s == "Bool" || s == "bool") out = AnimatorControllerParameterType::Bool;
    else if (s == "Trigger" || s == "trigger") out = AnimatorControllerParameterType::Trigger;
    else return false;
    return true;
}

bool ParseConditionMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [name, mode] : modes)
        if (s == name) {
            out = mode;
            return true;
        }
    return false;
}

float Frac(float t) { return t - std::floor(t); }

}  // namespace

const char* ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

bool AnimationClip::HasEvent(const std::string& function) const {
    for (auto& e : events)
        if (e.functionName == function) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Reading controllers

struct AnimatorControllerReader {
    AnimatorController& c;
    std::string name;

    void Problem(const std::string& text) {
        std::string line = fmt::format("Animator controller '{0}': {1}", name, text);
        Log::Warning(line);
        c.problems.push_back(text);
    }

    AnimationClip ReadClip(const Json& j, const std::string& fallbackName) {
        AnimationClip clip;
        clip.name = fallbackName;
        JsonRead::Field(j, "name", clip.name);
        JsonRead::Field(j, "length", clip.length);
        JsonRead::Field(j, "loop", clip.loop);
        JsonRead::Field(j, "rootVelocity", clip.rootVelocity);
        JsonRead::Field(j, "rootAngularVelocity", clip.rootAngularVelocity);
        if (!(clip.length >= 0) || !std::isfinite(clip.length)) {
            Problem(fmt::format("clip '{0}' has a bad length, using 0", clip.name));
            clip.length = 0;
        }
        if (clip.length == 0) clip.loop = false;  // a loop of no length would never end
        if (j.contains("events") && j["events"].is_array()) {
            for (auto& e : j["events"]) {
                AnimationClipEvent ev;
                JsonRead::Field(e, "time", ev.time);
                if (!JsonRead::Field(e, "function", ev.functionName)) JsonRead::Field(e, "functionName", ev.functionName);
                JsonRead::Field(e, "string", ev.stringParameter);
                JsonRead::Field(e, "int", ev.intParameter);
                JsonRead::Field(e, "float", ev.floatParameter);
                if (ev.functionName.empty()) {
                    Problem(fmt::format("clip '{0}' has an event without a function name", clip.name));
                    continue;
                }
                ev.time = Mathf::Clamp01(ev.time);
                clip.events.push_back(ev);
            }
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        }
        if (j.contains("curves") && j["curves"].is_array()) {
            for (auto& k : j["curves"]) {
                AnimationClipCurve cc;
                JsonRead::Field(k, "parameter", cc.parameter);
                cc.curve = Curve::FromJson(k);
                clip.curves.push_back(cc);
            }
        }
        return clip;
    }

    AnimatorStateTransition ReadTransition(const Json& j, std::string& to) {
        AnimatorStateTransition t;
        JsonRead::Field(j, "to", to);
        JsonRead::Field(j, "name", t.name);
        JsonRead::Field(j, "hasExitTime", t.hasExitTime);
        JsonRead::Field(j, "exitTime", t.exitTime);
        JsonRead::Field(j, "fixedDuration", t.hasFixedDuration);
        JsonRead::Field(j, "duration", t.duration);
        JsonRead::Field(j, "offset", t.offset);
        JsonRead::Field(j, "canTransitionToSelf", t.canTransitionToSelf);
        if (t.duration < 0) t.duration = 0;
        t.nameHash = t.name.empty() ? 0 : Animator::StringToHash(t.name);
        if (j.contains("conditions") && j["conditions"].is_array()) {
            for (auto& k : j["conditions"]) {
                AnimatorCondition cond;
                std::string mode = "If";
                JsonRead::Field(k, "parameter", cond.parameter);
                JsonRead::Field(k, "mode", mode);
                JsonRead::Field(k, "threshold", cond.threshold);
                if (!ParseConditionMode(mode, cond.mode)) {
                    Problem(fmt::format("unknown condition mode '{0}' on parameter '{1}'", mode, cond.parameter));
                    continue;
                }
                t.conditions.push_back(cond);
            }
        }
        return t;
    }

    // "to" relative to the layer: a state, then a nested machine (its default state), then a full path,
    // then a unique short name.
    int ResolveTarget(const AnimatorControllerLayer& layer, const std::string& to) {
        auto it = layer.byFullPath.find(Animator::StringToHash(layer.name + "." + to));
        if (it != layer.byFullPath.end()) return it->second;
        std::string rel = StartsWith(to, layer.name + ".") ? to.substr(layer.name.size() + 1) : to;
        auto m = layer.machineDefaults.find(rel);
        if (m != layer.machineDefaults.end()) return m->second;
        it = layer.byFullPath.find(Animator::StringToHash(to));
        if (it != layer.byFullPath.end()) return it->second;
        int found = -1;
        int h = Animator::StringToHash(to);
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].shortNameHash == h) {
                if (found >= 0) return -2;  // ambiguous
                found = static_cast<int>(i);
            }
        return found;
    }

    void Read(const Json& j) {
        if (j.contains("parameters") && j["parameters"].is_array()) {
            for (auto& p : j["parameters"]) {
                AnimatorControllerParameter par;
                std::string type = "Float";
                JsonRead::Field(p, "name", par.name);
                JsonRead::Field(p, "type", type);
                if (par.name.empty() || !ParseParameterType(type, par.type)) {
                    Problem(fmt::format("bad parameter '{0}' of type '{1}'", par.name, type));
                    continue;
                }
                par.nameHash = Animator::StringToHash(par.name);
                if (p.contains("default")) {
                    const Json& d = p["default"];
                    if (d.is_boolean()) par.defaultBool = d.get<bool>();
                    else if (d.is_number()) {
                        par.defaultFloat = d.get<float>();
                        par.defaultInt = static_cast<int>(d.get<double>());
                        par.defaultBool = d.get<double>() != 0;
                    }
                }
                c.parameters.push_back(par);
            }
        }
        if (j.contains("clips")) {
            const Json& cl = j["clips"];
            if (cl.is_array())
                for (auto& k : cl) c.clips.push_back(ReadClip(k, ""));
            else if (cl.is_object())
                for (auto& [key, k] : cl.items()) c.clips.push_back(ReadClip(k, key));
        }
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
            Problem("no layers");
            return;
        }
        struct PendingTransition {
            int layer, state;  // state -1: any-state
            size_t index;
            std::string to;
        };
        std::vector<PendingTransition> pending;
        for (auto& lj : j["layers"]) {
            AnimatorControllerLayer layer;
            JsonRead::Field(lj, "name", layer.name);
            if (layer.name.empty()) layer.name = c.layers.empty() ? "Base Layer" : fmt::format("Layer {0}", c.layers.size());
            JsonRead::Field(lj, "weight", layer.defaultWeight);
            layer.defaultWeight = Mathf::Clamp01(layer.defaultWeight);
            JsonRead::Field(lj, "ikPass", layer.ikPass);
            int li = static_cast<int>(c.layers.size());
            if (lj.contains("states") && lj["states"].is_array()) {
                for (auto& sj : lj["states"]) {
                    AnimatorState st;
                    std::string rel;
                    JsonRead::Field(sj, "name", rel);
                    if (StartsWith(rel, layer.name + ".")) rel = rel.substr(layer.name.size() + 1);
                    if (rel.empty()) {
                        Problem(fmt::format("a state without a name on layer '{0}'", layer.name));
                        continue;
                    }
                    st.fullPath = layer.name + "." + rel;
                    st.name = ShortName(rel);
                    st.fullPathHash = Animator::StringToHash(st.fullPath);
                    st.shortNameHash = Animator::StringToHash(st.name);
                    JsonRead::Field(sj, "tag", st.tag);
                    st.tagHash = st.tag.empty() ? 0 : Animator::StringToHash(st.tag);
                    JsonRead::Field(sj, "speed", st.speed);
                    JsonRead::Field(sj, "speedParameter", st.speedParameter);
                    if (layer.byFullPath.count(st.fullPathHash)) {
                        Problem(fmt::format("state '{0}' defined twice", st.fullPath));
                        continue;
                    }
                    if (sj.contains("clip")) {
                        const Json& cj = sj["clip"];
                        if (cj.is_string()) {
                            st.clip = c.FindClip(cj.get<std::string>());
                            if (st.clip < 0) Problem(fmt::format("state '{0}' uses unknown clip '{1}'", st.fullPath, cj.get<std::string>()));
                        } else if (cj.is_object()) {
                            c.clips.push_back(ReadClip(cj, st.name));
                            st.clip = static_cast<int>(c.clips.size()) - 1;
                        }
                    }
                    if (st.clip < 0) {  // a state without a clip: one second, no events
                        AnimationClip empty;
                        empty.name = st.fullPath;
                        c.clips.push_back(empty);
                        st.clip = static_cast<int>(c.clips.size()) - 1;
                    }
                    int si = static_cast<int>(layer.states.size());
                    if (sj.contains("transitions") && sj["transitions"].is_array())
                        for (auto& tj : sj["transitions"]) {
                            std::string to;
                            st.transitions.push_back(ReadTransition(tj, to));
                            pending.push_back({li, si, st.transitions.size() - 1, to});
                        }
                    layer.byFullPath[st.fullPathHash] = si;
                    layer.states.push_back(std::move(st));
                }
            }
            if (layer.states.empty()) Problem(fmt::format("layer '{0}' has no states", layer.name));
            // Nested machines: every dotted prefix of a state's relative path. Default: the first state
            // below it, unless the layer names one.
            for (size_t i = 0; i < layer.states.size(); ++i) {
                std::string rel = layer.states[i].fullPath.substr(layer.name.size() + 1);
                for (size_t dot = rel.find('.'); dot != std::string::npos; dot = rel.find('.', dot + 1))
                    layer.machineDefaults.emplace(rel.substr(0, dot), static_cast<int>(i));
            }
            if (lj.contains("stateMachines") && lj["stateMachines"].is_array())
                for (auto& mj : lj["stateMachines"]) {
                    std::string mname, def;
                    JsonRead::Field(mj, "name", mname);
                    JsonRead::Field(mj, "defaultState", def);
                    auto it = layer.byFullPath.find(Animator::StringToHash(layer.name + "." + mname + "." + def));
                    if (it == layer.byFullPath.end())
                        Problem(fmt::format("machine '{0}' names unknown default state '{1}'", mname, def));
                    else
                        layer.machineDefaults[mname] = it->second;
                }
            std::string def;
            if (JsonRead::Field(lj, "defaultState", def) && !layer.states.empty()) {
                int d = ResolveTarget(layer, def);
                if (d < 0) Problem(fmt::format("layer '{0}' names unknown default state '{1}'", layer.name, def));
                else layer.defaultState = d;
            }
            if (lj.contains("anyState") && lj["anyState"].is_array())
                for (auto& tj : lj["anyState"]) {
                    std::string to;
                    layer.anyStateTransitions.push_back(ReadTransition(tj, to));
                    pending.push_back({li, -1, layer.anyStateTransitions.size() - 1, to});
                }
            c.layers.push_back(std::move(layer));
        }
        c.Index();
        // Resolve destinations and condition parameters; drop what cannot work.
        for (auto& p : pending) {
            auto& layer = c.layers[p.layer];
            auto& t = p.state < 0 ? layer.anyStateTransitions[p.index] : layer.states[p.state].transitions[p.index];
            std::string from = p.state < 0 ? layer.name + ".AnyState" : layer.states[p.state].fullPath;
            t.destination = ResolveTarget(layer, p.to);
            bool ok = true;
            if (t.destination < 0) {
                Problem(fmt::format("transition from '{0}' to {1} state '{2}'", from,
                                    t.destination == -2 ? "ambiguous" : "unknown", p.to));
                ok = false;
            }
            for (auto& cond : t.conditions) {
                cond.parameterIndex = c.FindParameter(Animator::StringToHash(cond.parameter));
                if (cond.parameterIndex < 0) {
                    Problem(fmt::format("transition from '{0}' tests unknown parameter '{1}'", from, cond.parameter));
                    ok = false;
                    continue;
                }
                auto type = c.parameters[cond.parameterIndex].type;
                bool boolish = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
                bool modeOk = (cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot)
                                  ? boolish
                                  : (cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less)
                                        ? !boolish
                                        : type == AnimatorControllerParameterType::Int;
                if (!modeOk) {
                    Problem(fmt::format("transition from '{0}' tests {1} parameter '{2}' with an unfit mode", from,
                                        ToString(type), cond.parameter));
                    ok = false;
                }
            }
            if (ok && t.conditions.empty() && !t.hasExitTime) {
                Problem(fmt::format("transition from '{0}' to '{1}' has neither conditions nor exit time", from, p.to));
                ok = false;
            }
            if (!ok) t.destination = -1;
        }
        for (auto& layer : c.layers) {
            auto prune = [](std::vector<AnimatorStateTransition>& v) {
                v.erase(std::remove_if(v.begin(), v.end(), [](auto& t) { return t.destination < 0; }), v.end());
            };
            prune(layer.anyStateTransitions);
            for (auto& s : layer.states) {
                prune(s.transitions);
                if (!s.speedParameter.empty()) {
                    s.speedParameterIndex = c.FindParameter(Animator::StringToHash(s.speedParameter));
                    if (s.speedParameterIndex < 0 ||
                        c.parameters[s.speedParameterIndex].type != AnimatorControllerParameterType::Float)
                        Problem(fmt::format("state '{0}' uses unknown speed parameter '{1}'", s.fullPath, s.speedParameter));
                }
            }
        }
        for (auto& clip : c.clips)
            for (auto& cc : clip.curves)
                if (cc.parameterIndex < 0)
                    Problem(fmt::format("clip '{0}' has a curve for unknown float parameter '{1}'", clip.name, cc.parameter));
        for (auto& clip : c.clips)
            clip.curves.erase(std::remove_if(clip.curves.begin(), clip.curves.end(), [](auto& k) { return k.parameterIndex < 0; }),
                              clip.curves.end());
    }
};

void AnimatorController::Index() {
    _paramByHash.clear();
    for (size_t i = 0; i < parameters.size(); ++i) _paramByHash[parameters[i].nameHash] = static_cast<int>(i);
    for (auto& clip : clips)
        for (auto& cc : clip.curves) {
            int p = FindParameter(Animator::StringToHash(cc.parameter));
            cc.parameterIndex = (p >= 0 && parameters[p].type == AnimatorControllerParameterType::Float) ? p : -1;
        }
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const std::string& name) {
    if (!json.is_object()) {
        Log::Error(fmt::format("Animator controller '{0}' is not a JSON object", name));
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    AnimatorControllerReader reader{*c, name};
    try {
        reader.Read(json);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Animator controller '{0}' could not be read: {1}", name, e.what()));
        return nullptr;
    }
    if (c->layers.empty() || c->layers[0].states.empty()) {
        Log::Error(fmt::format("Animator controller '{0}' has no playable layer", name));
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text, const std::string& name) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error(fmt::format("Animator controller '{0}' is not valid JSON", name));
        return nullptr;
    }
    return FromJson(j, name);
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) {
        Log::Error(fmt::format("Animator controller path '{0}' refused", path));
        return nullptr;
    }
    std::ifstream in(RootFolder() + "/" + path + ".json");
    if (!in) {
        Log::Error(fmt::format("Animator controller '{0}' not found", path));
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        Log::Error(fmt::format("Animator controller '{0}' is not valid JSON", path));
        return nullptr;
    }
    std::shared_ptr<AnimatorController> result;
    if (j.is_object() && j.contains("$override")) {
        std::string baseName;
        JsonRead::Field(j, "$override", baseName);
        if (baseName == path) {
            Log::Error(fmt::format("Animator override controller '{0}' overrides itself", path));
            return nullptr;
        }
        auto base = Load(baseName);
        if (!base) return nullptr;
        std::vector<AnimationClip> overrides;
        AnimatorController scratch;
        AnimatorControllerReader reader{scratch, path};
        try {
            if (j.contains("clips") && j["clips"].is_array())
                for (auto& k : j["clips"]) overrides.push_back(reader.ReadClip(k, ""));
            else if (j.contains("clips") && j["clips"].is_object())
                for (auto& [key, k] : j["clips"].items()) overrides.push_back(reader.ReadClip(k, key));
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Animator override controller '{0}' could not be read: {1}", path, e.what()));
            return nullptr;
        }
        result = AnimatorOverrideController::Create(base, overrides);
    } else {
        result = FromJson(j, path);
    }
    if (result) {
        result->name = path;
        cache[path] = result;
    }
    return result;
}

void AnimatorController::SetRoot(const std::string& folder) { RootFolder() = folder; }
const std::string& AnimatorController::Root() { return RootFolder(); }
void AnimatorController::UnloadAll() { Cache().clear(); }

int AnimatorController::FindParameter(int nameHash) const {
    auto it = _paramByHash.find(nameHash);
    return it == _paramByHash.end() ? -1 : it->second;
}

int AnimatorController::FindClip(const std::string& clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ResolveState(int layer, const std::string& stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    auto& l = layers[layer];
    auto it = l.byFullPath.find(Animator::StringToHash(l.name + "." + stateName));
    if (it != l.byFullPath.end()) return it->second;
    return ResolveState(layer, Animator::StringToHash(stateName));
}

int AnimatorController::ResolveState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    auto& l = layers[layer];
    auto it = l.byFullPath.find(hash);
    if (it != l.byFullPath.end()) return it->second;
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::ClipOf(int layer, int state) const {
    const AnimatorState& s = layers[layer].states[state];
    return s.clip >= 0 ? &clips[s.clip] : nullptr;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Create(
    std::shared_ptr<const AnimatorController> base, const std::vector<AnimationClip>& overrides) {
    if (!base) return nullptr;
    auto o = std::make_shared<AnimatorOverrideController>();
    o->name = base->name + " (override)";
    o->parameters = base->parameters;
    o->layers = base->layers;
    o->clips = base->clips;
    o->problems = base->problems;
    o->_structure = base->structure();
    o->_base = base;
    for (const AnimationClip& clip : overrides) {
        int i = o->FindClip(clip.name);
        if (i < 0) {
            std::string text = fmt::format("override of unknown clip '{0}'", clip.name);
            Log::Warning(fmt::format("Animator controller '{0}': {1}", o->name, text));
            o->problems.push_back(text);
            continue;
        }
        o->clips[i] = clip;
    }
    o->Index();
    return o;
}

// ---------------------------------------------------------------------------------------------------------
// State info

bool AnimatorStateInfo::IsName(const std::string& n) const {
    int h = Animator::StringToHash(n);
    return h == fullPathHash || h == shortNameHash;
}
bool AnimatorStateInfo::IsTag(const std::string& t) const { return tagHash != 0 && Animator::StringToHash(t) == tagHash; }
bool AnimatorTransitionInfo::IsName(const std::string& n) const { return nameHash != 0 && Animator::StringToHash(n) == nameHash; }

// ---------------------------------------------------------------------------------------------------------
// Animator

int Animator::StringToHash(const std::string& s) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : s) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

float Animator::NaN() { return std::numeric_limits<float>::quiet_NaN(); }

Animator::Animator() { AnimatorSystem::Get().Register(this); }
Animator::~Animator() { AnimatorSystem::Get().Unregister(this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    bool keep = _controller && controller && _controller->structure() == controller->structure();
    _controller = std::move(controller);
    ResetRuntime(keep);
}

void Animator::ResetRuntime(bool keepValues) {
    if (!_controller) {
        _values.clear();
        _layers.clear();
        return;
    }
    if (keepValues) return;
    auto& c = *_controller;
    _values.assign(c.parameters.size(), 0.0);
    _dampVelocity.assign(c.parameters.size(), 0.0f);
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        auto& p = c.parameters[i];
        switch (p.type) {
            case AnimatorControllerParameterType::Float: _values[i] = p.defaultFloat; break;
            case AnimatorControllerParameterType::Int: _values[i] = p.defaultInt; break;
            case AnimatorControllerParameterType::Bool: _values[i] = p.defaultBool ? 1 : 0; break;
            case AnimatorControllerParameterType::Trigger: _values[i] = 0; break;
        }
    }
    _layers.assign(c.layers.size(), LayerRuntime{});
    for (size_t i = 0; i < c.layers.size(); ++i) {
        _layers[i].weight = c.layers[i].defaultWeight;
        _layers[i].current = {c.layers[i].states.empty() ? -1 : c.layers[i].defaultState, 0, true};
    }
}

void Animator::WarnOnce(const std::string& text) const {
    if (std::find(_warned.begin(), _warned.end(), text) != _warned.end()) return;
    if (_warned.size() < 64) _warned.push_back(text);
    Log::Warning(text, gameObject());
}

int Animator::Param(int id, AnimatorControllerParameterType type, const std::string* name) const {
    if (!_controller) return -1;
    int i = _controller->FindParameter(id);
    std::string label = name ? *name : fmt::format("#{0}", id);
    if (i < 0) {
        WarnOnce(fmt::format("Animator: parameter '{0}' does not exist", label));
        return -1;
    }
    if (_controller->parameters[i].type != type) {
        WarnOnce(fmt::format("Animator: parameter '{0}' is {1}, not {2}", label, ToString(_controller->parameters[i].type),
                             ToString(type)));
        return -1;
    }
    return i;
}

void Animator::SetBool(int id, bool value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Bool, name);
    if (i >= 0) _values[i] = value ? 1 : 0;
}
bool Animator::GetBool(int id, const std::string* name) const {
    // A trigger reads as a bool: set until a transition consumes it.
    int t = _controller ? _controller->FindParameter(id) : -1;
    if (t >= 0 && _controller->parameters[t].type == AnimatorControllerParameterType::Trigger) return _values[t] != 0;
    int i = Param(id, AnimatorControllerParameterType::Bool, name);
    return i >= 0 && _values[i] != 0;
}
void Animator::SetInteger(int id, int value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Int, name);
    if (i >= 0) _values[i] = value;
}
int Animator::GetInteger(int id, const std::string* name) const {
    int i = Param(id, AnimatorControllerParameterType::Int, name);
    return i >= 0 ? static_cast<int>(_values[i]) : 0;
}
void Animator::SetFloat(int id, float value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Float, name);
    if (i < 0) return;
    if (!std::isfinite(value)) {
        WarnOnce(fmt::format("Animator: parameter '{0}' set to a value that is not finite; ignored",
                             name ? *name : fmt::format("#{0}", id)));
        return;
    }
    _values[i] = value;
}
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    int i = Param(StringToHash(name), AnimatorControllerParameterType::Float, &name);
    if (i < 0 || !std::isfinite(value)) return;
    _values[i] = Mathf::SmoothDamp(static_cast<float>(_values[i]), value, _dampVelocity[i], dampTime, deltaTime);
}
float Animator::GetFloat(int id, const std::string* name) const {
    int i = Param(id, AnimatorControllerParameterType::Float, name);
    return i >= 0 ? static_cast<float>(_values[i]) : 0.0f;
}
void Animator::SetTrigger(int id, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) _values[i] = 1;
}
void Animator::ResetTrigger(int id, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) _values[i] = 0;
}
bool Animator::HasParameter(const std::string& n) const { return _controller && _controller->FindParameter(StringToHash(n)) >= 0; }
int Animator::parameterCount() const { return _controller ? static_cast<int>(_controller->parameters.size()) : 0; }

int Animator::layerCount() const { return static_cast<int>(_layers.size()); }
std::string Animator::GetLayerName(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? _controller->layers[layer].name : std::string();
}
int Animator::GetLayerIndex(const std::string& layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (_controller->layers[i].name == layerName) return i;
    return -1;
}
float Animator::GetLayerWeight(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? _layers[layer].weight : 0.0f;
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        WarnOnce(fmt::format("Animator: no layer {0}", layer));
        return;
    }
    if (std::isfinite(weight)) _layers[layer].weight = Mathf::Clamp01(weight);
}

Vector3 Animator::bodyPosition() const { return transform()->position() + bodyOffset; }

bool Animator::ResolveLayerAndState(const std::string& stateName, int hash, int& layer, int& state, const char* what) {
    state = -1;
    if (!_controller) {
        WarnOnce(fmt::format("Animator: {0} without a controller", what));
        return false;
    }
    if (layer >= layerCount()) {
        Log::Warning(fmt::format("Animator: {0} '{1}' on missing layer {2}", what, stateName, layer), gameObject());
        return false;
    }
    if (layer < 0) {
        for (int l = 0; l < layerCount() && state < 0; ++l) {
            state = stateName.empty() ? _controller->ResolveState(l, hash) : _controller->ResolveState(l, stateName);
            if (state >= 0) layer = l;
        }
    } else {
        state = stateName.empty() ? _controller->ResolveState(layer, hash) : _controller->ResolveState(layer, stateName);
    }
    if (state < 0) {
        Log::Warning(fmt::format("Animator: {0} of unknown state '{1}' on layer {2}", what,
                                 stateName.empty() ? fmt::format("#{0}", hash) : stateName, layer),
                     gameObject());
        return false;
    }
    return true;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int state;
    if (!ResolveLayerAndState(stateName, 0, layer, state, "Play")) return;
    LayerRuntime& lr = _layers[layer];
    if (lr.inTransition) {
        lr.inTransition = false;
        if (std::isnan(normalizedTime) && lr.next.state == state) {
            lr.current = lr.next;
            return;
        }
    }
    if (std::isnan(normalizedTime)) {
        if (lr.current.state == state) return;
        normalizedTime = 0;
    }
    lr.current = {state, normalizedTime, true};
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state;
    if (!ResolveLayerAndState("", stateHash, layer, state, "Play")) return;
    Play(_controller->layers[layer].states[state].fullPath, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    int state;
    if (!ResolveLayerAndState(stateName, 0, layer, state, "CrossFade")) return;
    LayerRuntime& lr = _layers[layer];
    int source = lr.inTransition ? lr.next.state : lr.current.state;
    float seconds = std::max(0.0f, normalizedDuration) * (source >= 0 ? StateLength(layer, source) : 0.0f);
    StartTransition(layer, state, seconds, normalizedTimeOffset, false, 0);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float durationSeconds, int layer, float fixedTimeOffset) {
    int state;
    if (!ResolveLayerAndState(stateName, 0, layer, state, "CrossFadeInFixedTime")) return;
    float len = StateLength(layer, state);
    StartTransition(layer, state, std::max(0.0f, durationSeconds), len > 0 ? fixedTimeOffset / len : 0.0f, false, 0);
}

void Animator::CrossFadeInFixedTime(int stateHash, float durationSeconds, int layer, float fixedTimeOffset) {
    int state;
    if (!ResolveLayerAndState("", stateHash, layer, state, "CrossFadeInFixedTime")) return;
    CrossFadeInFixedTime(_controller->layers[layer].states[state].fullPath, durationSeconds, layer, fixedTimeOffset);
}

void Animator::StartTransition(int layer, int dest, float durationSeconds, float offset, bool anyState, int nameHash) {
    LayerRuntime& lr = _layers[layer];
    // An interrupted transition leaves its destination playing as the new source.
    if (lr.inTransition) lr.current = lr.next;
    if (!std::isfinite(offset)) offset = 0;
    lr.next = {dest, offset, true};
    lr.transitionAny = anyState;
    lr.transitionNameHash = nameHash;
    lr.transitionElapsed = 0;
    lr.transitionDuration = durationSeconds;
    lr.inTransition = durationSeconds > 0;
    if (!lr.inTransition) {
        lr.current = lr.next;
        lr.next = {};
    }
}

float Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = _controller->ClipOf(layer, state);
    return clip ? clip->length : 0.0f;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = _controller->layers[layer].states[state];
    float v = s.speed;
    if (s.speedParameterIndex >= 0) v *= static_cast<float>(_values[s.speedParameterIndex]);
    return v;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const AnimatorState& s = _controller->layers[layer].states[p.state];
    const AnimationClip* clip = _controller->ClipOf(layer, p.state);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = p.time;
    info.length = clip ? clip->length : 0;
    info.loop = clip && clip->loop;
    info.speed = s.speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return InfoOf(layer, _layers[layer].current);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !_layers[layer].inTransition) return {};
    return InfoOf(layer, _layers[layer].next);
}
bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < layerCount() && _layers[layer].inTransition; }
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const LayerRuntime& lr = _layers[layer];
    info.nameHash = lr.transitionNameHash;
    info.duration = lr.transitionDuration;
    info.normalizedTime = lr.transitionDuration > 0 ? Mathf::Clamp01(lr.transitionElapsed / lr.transitionDuration) : 1;
    info.anyState = lr.transitionAny;
    return info;
}
bool Animator::HasState(int layer, int stateHash) const {
    if (!_controller || layer < 0 || layer >= layerCount()) return false;
    return _controller->layers[layer].byFullPath.count(stateHash) > 0;
}

void Animator::Advance(int layer, Playing& p, float dt, float, std::vector<PendingEvent>& events) {
    if (p.state < 0) return;
    const AnimationClip* clip = _controller->ClipOf(layer, p.state);
    float len = clip ? clip->length : 0;
    float before = p.time;
    float step = dt * StateSpeed(layer, p.state);
    float after = len > 0 ? before + step / len : std::max(before, 1.0f);
    if (!(after >= before)) {  // playing backwards or not at all: no events
        if (std::isfinite(after)) p.time = after;
        p.fresh = false;
        return;
    }
    if (clip && !clip->events.empty()) {
        const float span = after - before;
        const AnimatorState* state = &_controller->layers[layer].states[p.state];
        int firstLoop = clip->loop ? static_cast<int>(std::floor(before)) : 0;
        int lastLoop = clip->loop ? static_cast<int>(std::floor(after)) : 0;
        lastLoop = std::min(lastLoop, firstLoop + 1000);
        for (int k = firstLoop; k <= lastLoop; ++k)
            for (const AnimationClipEvent& e : clip->events) {
                float t = static_cast<float>(k) + e.time;
                bool due = (p.fresh ? t >= before : t > before) && t <= after;
                if (due) events.push_back({span > 0 ? (t - before) / span : 0.0f, layer, &e, state, e.time});
            }
    }
    p.time = after;
    p.fresh = false;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        double v = _values[c.parameterIndex];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = static_cast<int>(v) == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = static_cast<int>(v) != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Trigger)
            _values[c.parameterIndex] = 0;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, int layer, float before, float after) const {
    const AnimationClip* clip = _controller->ClipOf(layer, _layers[layer].current.state);
    float e = t.exitTime;
    if (clip && clip->loop && e < 1) return std::floor(after - e) > std::floor(before - e);
    return after >= e;
}

void Animator::EvaluateTransitions(int layer, float before, float after) {
    LayerRuntime& lr = _layers[layer];
    const AnimatorControllerLayer& l = _controller->layers[layer];
    if (lr.current.state < 0) return;
    auto tryTake = [&](const AnimatorStateTransition& t, bool any) {
        if (any && !t.canTransitionToSelf && t.destination == lr.current.state) return false;
        if (t.hasExitTime && !ExitTimeReached(t, layer, before, after)) return false;
        if (!ConditionsHold(t)) return false;
        ConsumeTriggers(t);
        float seconds = t.hasFixedDuration ? t.duration : t.duration * StateLength(layer, lr.current.state);
        StartTransition(layer, t.destination, seconds, t.offset, any, t.nameHash);
        return true;
    };
    for (const auto& t : l.anyStateTransitions)
        if (tryTake(t, true)) return;
    for (const auto& t : l.states[lr.current.state].transitions)
        if (tryTake(t, false)) return;
}

void Animator::WriteCurves(int layer) {
    LayerRuntime& lr = _layers[layer];
    if (lr.current.state < 0) return;
    auto clipTime = [](const AnimationClip* clip, float t) { return clip->loop ? Frac(t) : Mathf::Clamp01(t); };
    const AnimationClip* a = _controller->ClipOf(layer, lr.current.state);
    const AnimationClip* b = lr.inTransition ? _controller->ClipOf(layer, lr.next.state) : nullptr;
    if (!b) {
        if (a)
            for (const auto& c : a->curves) _values[c.parameterIndex] = c.curve.Evaluate(clipTime(a, lr.current.time));
        return;
    }
    const float p = lr.transitionDuration > 0 ? Mathf::Clamp01(lr.transitionElapsed / lr.transitionDuration) : 1.0f;
    // A state without the curve holds the value the parameter had.
    auto blend = [p](double from, double to) { return (1.0 - p) * from + p * to; };
    if (a)
        for (const auto& c : a->curves) {
            double va = c.curve.Evaluate(clipTime(a, lr.current.time));
            double vb = _values[c.parameterIndex];
            for (const auto& d : b->curves)
                if (d.parameterIndex == c.parameterIndex) vb = d.curve.Evaluate(clipTime(b, lr.next.time));
            _values[c.parameterIndex] = static_cast<float>(blend(va, vb));
        }
    for (const auto& d : b->curves) {
        bool inA = false;
        if (a)
            for (const auto& c : a->curves) inA = inA || c.parameterIndex == d.parameterIndex;
        if (!inA) _values[d.parameterIndex] = static_cast<float>(blend(_values[d.parameterIndex], d.curve.Evaluate(clipTime(b, lr.next.time))));
    }
}

void Animator::Update(float dt) {
    if (!_controller || !gameObject()) return;
    dt *= speed;
    if (!std::isfinite(dt)) return;
    for (auto& pb : _pose)
        if (Transform* t = pb.bone.Get()) {
            t->SetLocalPosition(pb.localPosition);
            t->SetLocalRotation(pb.localRotation);
        }
    Transform* root = transform();
    for (int g = 0; g < 4; ++g) {
        IkGoal& goal = _goals[g];
        Transform* bone = goal.bone.Get();
        goal.position = bone ? bone->position() : root->position();
        goal.rotation = bone ? bone->rotation() : root->rotation();
        goal.positionWeight = goal.rotationWeight = 0;
    }
    _lookAtWeight = 0;

    std::vector<PendingEvent>& events = _eventScratch;
    events.clear();
    Vector3 rootLocal;
    float rootYaw = 0;
    for (int layer = 0; layer < layerCount(); ++layer) {
        LayerRuntime& lr = _layers[layer];
        if (lr.current.state < 0) continue;
        const float before = lr.current.time;
        const AnimationClip* ca = _controller->ClipOf(layer, lr.current.state);
        const AnimationClip* cb = lr.inTransition ? _controller->ClipOf(layer, lr.next.state) : nullptr;
        if (layer == 0) {
            float p = lr.inTransition && lr.transitionDuration > 0 ? Mathf::Clamp01(lr.transitionElapsed / lr.transitionDuration) : 0;
            if (ca) {
                rootLocal += ca->rootVelocity * (dt * (1 - p));
                rootYaw += ca->rootAngularVelocity * dt * (1 - p);
            }
            if (cb) {
                rootLocal += cb->rootVelocity * (dt * p);
                rootYaw += cb->rootAngularVelocity * dt * p;
            }
        }
        Advance(layer, lr.current, dt, 1, events);
        if (lr.inTransition) {
            Advance(layer, lr.next, dt, 1, events);
            lr.transitionElapsed += dt;
            if (lr.transitionElapsed >= lr.transitionDuration) {
                lr.current = lr.next;
                lr.next = {};
                lr.inTransition = false;
            }
        } else {
            EvaluateTransitions(layer, before, lr.current.time);
        }
        WriteCurves(layer);
    }
    _deltaPosition = root->rotation() * rootLocal;
    _deltaRotation = Quaternion::Euler(0, rootYaw, 0);
    if (applyRootMotion && (rootLocal != Vector3::zero() || rootYaw != 0)) {
        root->SetPosition(root->position() + _deltaPosition);
        root->SetRotation(_deltaRotation * root->rotation());
    }
    DeliverEvents(events);
    RunIkPass();
}

void Animator::DeliverEvents(std::vector<PendingEvent>& events) {
    if (events.empty()) return;
    std::stable_sort(events.begin(), events.end(), [](const PendingEvent& a, const PendingEvent& b) { return a.order < b.order; });
    // Copy out first: a listener may swap the controller, which frees the clips the events point at.
    std::vector<AnimationEvent> out;
    out.reserve(events.size());
    for (const PendingEvent& p : events) {
        AnimationEvent e;
        e.functionName = p.clipEvent->functionName;
        e.stringParameter = p.clipEvent->stringParameter;
        e.intParameter = p.clipEvent->intParameter;
        e.floatParameter = p.clipEvent->floatParameter;
        e.time = p.time;
        e.layer = p.layer;
        e.stateFullPathHash = p.state->fullPathHash;
        e.stateShortNameHash = p.state->shortNameHash;
        out.push_back(std::move(e));
    }
    events.clear();
    std::vector<Ref<AnimatorEventsListener>> listeners;
    for (auto* l : gameObject()->GetComponents<AnimatorEventsListener>()) listeners.emplace_back(l);
    for (const AnimationEvent& e : out)
        for (auto& l : listeners) {
            AnimatorEventsListener* target = l.Get();
            if (!target) continue;
            try {
                target->OnAnimationEvent(e);
            } catch (const std::exception& ex) {
                Log::Error(fmt::format("Animation event '{0}' failed: {1}", e.functionName, ex.what()), gameObject());
            } catch (...) {
                Log::Error(fmt::format("Animation event '{0}' failed", e.functionName), gameObject());
            }
        }
}

void Animator::RunIkPass() {
    if (!_controller || !gameObject()) return;
    Ref<Animator> self(this);
    for (int layer = 0; self && _controller && layer < layerCount(); ++layer) {
        if (!_controller->layers[layer].ikPass) continue;
        std::vector<Ref<SceneComponent>> targets;
        for (auto& c : gameObject()->components())
            if (c.get() != this && c.get() != transform()) targets.emplace_back(c.get());
        for (auto& r : targets) {
            SceneComponent* c = r.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                c->OnAnimatorIK(layer);
            } catch (const std::exception& ex) {
                Log::Error(fmt::format("OnAnimatorIK failed: {0}", ex.what()), gameObject());
            } catch (...) {
                Log::Error("OnAnimatorIK failed", gameObject());
            }
        }
    }
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { _goals[static_cast<int>(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { _goals[static_cast<int>(goal)].rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    _goals[static_cast<int>(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    _goals[static_cast<int>(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].rotationWeight; }
void Animator::SetGoalBone(AvatarIKGoal goal, Transform* bone) {
    IkGoal& g = _goals[static_cast<int>(goal)];
    g.bone = bone;
    if (bone) {
        g.position = bone->position();
        g.rotation = bone->rotation();
    }
}

void Animator::AddPoseBone(Transform* bone) {
    if (!bone) return;
    for (auto& pb : _pose)
        if (pb.bone.Get() == bone) {
            pb.localPosition = bone->localPosition();
            pb.localRotation = bone->localRotation();
            return;
        }
    _pose.push_back({Ref<Transform>(bone), bone->localPosition(), bone->localRotation()});
}

void Animator::CapturePose() {
    for (auto& pb : _pose)
        if (Transform* t = pb.bone.Get()) {
            pb.localPosition = t->localPosition();
            pb.localRotation = t->localRotation();
        }
}

// ---------------------------------------------------------------------------------------------------------
// Legacy one-clip player

LegacyAnimation::LegacyAnimation() { AnimatorSystem::Get().Register(this); }
LegacyAnimation::~LegacyAnimation() { AnimatorSystem::Get().Unregister(this); }

void LegacyAnimation::AddClip(const AnimationClip& c) {
    for (auto& existing : clips)
        if (existing.name == c.name) {
            existing = c;
            return;
        }
    clips.push_back(c);
}

bool LegacyAnimation::Play() {
    if (clip.empty()) {
        Log::Warning("LegacyAnimation: no default clip", gameObject());
        return false;
    }
    return Play(clip);
}

bool LegacyAnimation::Play(const std::string& clipName) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) {
            _playing = static_cast<int>(i);
            _time = 0;
            _fresh = true;
            return true;
        }
    Log::Warning(fmt::format("LegacyAnimation: unknown clip '{0}'", clipName), gameObject());
    return false;
}

void LegacyAnimation::Stop() { _playing = -1; }

bool LegacyAnimation::IsPlaying(const std::string& clipName) const {
    return _playing >= 0 && clips[_playing].name == clipName;
}

void LegacyAnimation::Start() {
    if (playAutomatically && !clip.empty() && _playing < 0) Play();
}

void LegacyAnimation::Update(float dt) {
    if (_playing < 0 || _playing >= static_cast<int>(clips.size())) return;
    const AnimationClip& c = clips[_playing];
    float before = _time;
    float step = dt * speed;
    float after = c.length > 0 ? before + step / c.length : std::max(before, 1.0f);
    if (!(after >= before)) return;
    std::vector<AnimationEvent> due;
    int first = c.loop ? static_cast<int>(std::floor(before)) : 0;
    int last = c.loop ? std::min(static_cast<int>(std::floor(after)), first + 1000) : 0;
    for (int k = first; k <= last; ++k)
        for (const auto& e : c.events) {
            float t = static_cast<float>(k) + e.time;
            if ((_fresh ? t >= before : t > before) && t <= after) {
                AnimationEvent ev;
                ev.functionName = e.functionName;
                ev.stringParameter = e.stringParameter;
                ev.intParameter = e.intParameter;
                ev.floatParameter = e.floatParameter;
                ev.time = e.time;
                due.push_back(std::move(ev));
            }
        }
    _fresh = false;
    _time = c.loop ? after : std::min(after, 1.0f);
    if (!c.loop && after >= 1) _playing = -1;
    std::vector<Ref<AnimatorEventsListener>> listeners;
    for (auto* l : gameObject()->GetComponents<AnimatorEventsListener>()) listeners.emplace_back(l);
    for (const auto& e : due)
        for (auto& l : listeners)
            if (auto* target = l.Get()) {
                try {
                    target->OnAnimationEvent(e);
                } catch (...) {
                    Log::Error(fmt::format("Animation event '{0}' failed", e.functionName), gameObject());
                }
            }
}

// ---------------------------------------------------------------------------------------------------------
// System

AnimatorSystem& AnimatorSystem::Get() {
    static AnimatorSystem* instance = new AnimatorSystem();  // never destroyed: components may outlive statics
    return *instance;
}

AnimatorSystem::AnimatorSystem() { Engine::AddSystem(this); }

void AnimatorSystem::Register(Animator* a) { _animators.push_back(a); }
void AnimatorSystem::Unregister(Animator* a) { _animators.erase(std::remove(_animators.begin(), _animators.end(), a), _animators.end()); }
void AnimatorSystem::Register(LegacyAnimation* a) { _legacy.push_back(a); }
void AnimatorSystem::Unregister(LegacyAnimation* a) { _legacy.erase(std::remove(_legacy.begin(), _legacy.end(), a), _legacy.end()); }

void AnimatorSystem::OnAnimate(float dt) {
    std::vector<Ref<Animator>> animators(_animators.begin(), _animators.end());
    for (auto& r : animators) {
        Animator* a = r.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        try {
            a->Update(dt);
        } catch (const std::exception& ex) {
            Log::Error(fmt::format("Animator update failed: {0}", ex.what()), a->gameObject());
        }
    }
    std::vector<Ref<LegacyAnimation>> legacy(_legacy.begin(), _legacy.end());
    for (auto& r : legacy) {
        LegacyAnimation* a = r.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        try {
            a->Update(dt);
        } catch (const std::exception& ex) {
            Log::Error(fmt::format("Legacy animation update failed: {0}", ex.what()), a->gameObject());
        }
    }
    auto post = _postIk;
    for (auto& p : post) {
        if (p.owned && !p.owner) continue;
        try {
            p.callback();
        } catch (const std::exception& ex) {
            Log::Error(fmt::format("Post-IK step failed: {0}", ex.what()));
        }
    }
    _postIk.erase(std::remove_if(_postIk.begin(), _postIk.end(), [](const PostIk& p) { return p.owned && !p.owner; }),
                  _postIk.end());
}

void AnimatorSystem::OnShutdown() { _postIk.clear(); }

int AnimatorSystem::AddPostIk(std::function<void()> callback, Object* owner) {
    int token = _nextToken++;
    _postIk.push_back({token, std::move(callback), Ref<Object>(owner), owner != nullptr});
    return token;
}

void AnimatorSystem::RemovePostIk(int token) {
    _postIk.erase(std::remove_if(_postIk.begin(), _postIk.end(), [token](const PostIk& p) { return p.token == token; }),
                  _postIk.end());
}
