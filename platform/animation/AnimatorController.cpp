/*
 * Turns controller JSON into shared AnimatorController objects and answers the lookups by name
 * hash that animators make on them. Load serves a cached controller or reads a file, then builds
 * it through FromJson or, for an override file, through Create on top of its loaded base. The
 * reader works in two passes: it first collects parameters, clips and layers in that order, then
 * resolves transition targets and parameter indices once everything they may refer to exists. Bad
 * pieces are mostly dropped and noted in the problems list; a controller is refused only when its
 * root is no object, reading throws, or its first layer has no states.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Os.h"

// Animator controllers: reading their JSON files, and the lookups the runtime makes on them.

namespace {
// A function-local static is built on first use, so callers need not care about the start-up order
// of globals. SetRoot assigns through the returned reference.
std::string& RootFolder() {
    static std::string root = Os::ContentDir() + "/animators";
    return root;
}

// Keyed by the path as given to Load, without folder or extension. It holds strong references, so
// a loaded controller stays until UnloadAll even if no animator uses it.
std::map<std::string, std::shared_ptr<AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    return cache;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// "MoveMachine.MoveLoop" gives "MoveLoop"; a path without a dot is returned whole.
std::string ShortName(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Leaves out untouched and returns false for an unknown spelling; Read then reports the parameter
// and skips it.
bool ParseParameterType(const std::string& s, AnimatorControllerParameterType& out) {
    if (s == "Float" || s == "float") out = AnimatorControllerParameterType::Float;
    else if (s == "Int" || s == "int" || s == "Integer") out = AnimatorControllerParameterType::Int;
    else if (s == "Bool" || s == "bool") out = AnimatorControllerParameterType::Bool;
    else if (s == "Trigger" || s == "trigger") out = AnimatorControllerParameterType::Trigger;
    else return false;
    return true;
}

// The match is exact, case included: "If" is known, "if" is not.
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
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Reading controllers

struct AnimatorControllerReader {
    // The controller being filled belongs to the caller and must outlive the reader.
    AnimatorController& c;
    std::string name;

    // The log line names the controller, while the problems list keeps the bare text, since the
    // list already belongs to one controller.
    void Problem(const std::string& text) {
        std::string line = fmt::format("Animator controller '{0}': {1}", name, text);
        Log::Warning(line);
        c.problems.push_back(text);
    }

    // fallbackName serves clips whose JSON carries no "name": the key of a clips object, the
    // state's short name for a clip written inside a state, or an empty string for an array entry.
    // Curves come back with parameterIndex -1, because only Index can bind them.
    AnimationClip ReadClip(const Json& j, const std::string& fallbackName) {
        AnimationClip clip;
        clip.name = fallbackName;
        JsonRead::Field(j, "name", clip.name);
        JsonRead::Field(j, "length", clip.length);
        JsonRead::Field(j, "loop", clip.loop);
        JsonRead::Field(j, "rootVelocity", clip.rootVelocity);
        JsonRead::Field(j, "rootAngularVelocity", clip.rootAngularVelocity);
        // Written as a negated >= so that NaN fails too; infinity passes that comparison and needs
        // the second test.
        if (!(clip.length >= 0) || !std::isfinite(clip.length)) {
            Problem(fmt::format("clip '{0}' has a bad length, using 0", clip.name));
            clip.length = 0;
        }
        if (clip.length == 0) clip.loop = false;  // a loop of no length would never end
        if (j.contains("events") && j["events"].is_array()) {
            for (auto& e : j["events"]) {
                AnimationClipEvent ev;
                JsonRead::Field(e, "time", ev.time);
                // Both spellings are accepted; "functionName" is looked at only when "function"
                // gives nothing.
                if (!JsonRead::Field(e, "function", ev.functionName)) JsonRead::Field(e, "functionName", ev.functionName);
                JsonRead::Field(e, "string", ev.stringParameter);
                JsonRead::Field(e, "int", ev.intParameter);
                JsonRead::Field(e, "float", ev.floatParameter);
                if (ev.functionName.empty()) {
                    Problem(fmt::format("clip '{0}' has an event without a function name", clip.name));
                    continue;
                }
                // Event times are normalised, so 1.2 becomes 1 and -0.1 becomes 0. This comes
                // before the sort, which would otherwise order by the raw values.
                ev.time = Mathf::Clamp01(ev.time);
                clip.events.push_back(ev);
            }
            // The sort is stable, so events with the same time keep their order in the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        }
        if (j.contains("curves") && j["curves"].is_array()) {
            for (auto& k : j["curves"]) {
                AnimationClipCurve cc;
                JsonRead::Field(k, "parameter", cc.parameter);
                // The curve's own fields sit in the same JSON object as its parameter name.
                cc.curve = Curve::FromJson(k);
                clip.curves.push_back(cc);
            }
        }
        return clip;
    }

    // The target name goes back through `to` instead of being resolved here, because the state it
    // names may appear later in the file. Until Read resolves it, destination stays -1.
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
        // Hash 0 stands for a transition without a name.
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
        // On layer "Base Layer", the target "MoveMachine.MoveLoop" is looked up as "Base
        // Layer.MoveMachine.MoveLoop".
        auto it = layer.byFullPath.find(Animator::StringToHash(layer.name + "." + to));
        if (it != layer.byFullPath.end()) return it->second;
        // Machine keys are relative to the layer, so its prefix is cut first: "Base
        // Layer.MoveMachine" and "MoveMachine" find the same entry.
        std::string rel = StartsWith(to, layer.name + ".") ? to.substr(layer.name.size() + 1) : to;
        auto m = layer.machineDefaults.find(rel);
        if (m != layer.machineDefaults.end()) return m->second;
        it = layer.byFullPath.find(Animator::StringToHash(to));
        if (it != layer.byFullPath.end()) return it->second;
        // Different nested machines may hold states with the same short name. A second match gives
        // -2 instead of -1, so that the caller can report the target as ambiguous and not as
        // unknown; both are negative and count as a failure.
        int found = -1;
        int h = Animator::StringToHash(to);
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].shortNameHash == h) {
                if (found >= 0) return -2;  // ambiguous
                found = static_cast<int>(i);
            }
        return found;
    }

    // The order of the sections matters: states look up clips by name as they are read, so the
    // clips must be in place before the layers. Everything that refers to states or parameters
    // waits for the second pass.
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
                    // A JSON boolean fills only defaultBool, while a number fills all three
                    // defaults, whatever the declared type: 1.5 gives float 1.5, int 1 and bool
                    // true.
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
        // Clips may be an array, each entry naming itself, or an object whose keys serve as names.
        if (j.contains("clips")) {
            const Json& cl = j["clips"];
            if (cl.is_array())
                for (auto& k : cl) c.clips.push_back(ReadClip(k, ""));
            else if (cl.is_object())
                for (auto& [key, k] : cl.items()) c.clips.push_back(ReadClip(k, key));
        }
        // Returning here leaves the controller without layers, which FromJson then refuses.
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
            Problem("no layers");
            return;
        }
        // Transitions are remembered by index and not by pointer: the states and layers are moved
        // into vectors that grow while reading, which would leave pointers dangling.
        struct PendingTransition {
            int layer, state;  // state -1: any-state
            size_t index;
            std::string to;
        };
        std::vector<PendingTransition> pending;
        for (auto& lj : j["layers"]) {
            AnimatorControllerLayer layer;
            JsonRead::Field(lj, "name", layer.name);
            // The first unnamed layer becomes "Base Layer"; an unnamed second one becomes "Layer
            // 1", since the number is its zero-based index.
            if (layer.name.empty()) layer.name = c.layers.empty() ? "Base Layer" : fmt::format("Layer {0}", c.layers.size());
            JsonRead::Field(lj, "weight", layer.defaultWeight);
            layer.defaultWeight = Mathf::Clamp01(layer.defaultWeight);
            JsonRead::Field(lj, "ikPass", layer.ikPass);
            // The index this layer will have once pushed. It holds because each pass of the loop
            // pushes exactly one layer, even one without states.
            int li = static_cast<int>(c.layers.size());
            if (lj.contains("states") && lj["states"].is_array()) {
                for (auto& sj : lj["states"]) {
                    AnimatorState st;
                    std::string rel;
                    JsonRead::Field(sj, "name", rel);
                    // A state may be written with or without its layer's name. Both forms end up
                    // with the same full path, and so the same hash.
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
                    // The first definition wins. The check comes before the clip and the
                    // transitions are read, so a skipped duplicate leaves no pending entry behind.
                    if (layer.byFullPath.count(st.fullPathHash)) {
                        Problem(fmt::format("state '{0}' defined twice", st.fullPath));
                        continue;
                    }
                    if (sj.contains("clip")) {
                        const Json& cj = sj["clip"];
                        if (cj.is_string()) {
                            // The search covers the clips section and also clips written inside
                            // states read earlier, as those are appended to the same list.
                            st.clip = c.FindClip(cj.get<std::string>());
                            if (st.clip < 0) Problem(fmt::format("state '{0}' uses unknown clip '{1}'", st.fullPath, cj.get<std::string>()));
                        } else if (cj.is_object()) {
                            c.clips.push_back(ReadClip(cj, st.name));
                            st.clip = static_cast<int>(c.clips.size()) - 1;
                        }
                    }
                    // This also catches a state whose named clip was not found, so each stored
                    // state has a valid clip index. The placeholder carries the full path as its
                    // name, by which an override can replace it.
                    if (st.clip < 0) {  // a state without a clip: one second, no events
                        AnimationClip empty;
                        empty.name = st.fullPath;
                        c.clips.push_back(empty);
                        st.clip = static_cast<int>(c.clips.size()) - 1;
                    }
                    // Taken before the push below, so it is the index the state is about to get.
                    // Nothing between here and the push may skip the state, or the pending entries
                    // would point at the wrong one.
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
                // For a state "A.B.Run" the loop below adds the machines "A" and "A.B", but not
                // the state itself. emplace leaves an existing key alone, which is what makes the
                // first state in file order the default.
                std::string rel = layer.states[i].fullPath.substr(layer.name.size() + 1);
                for (size_t dot = rel.find('.'); dot != std::string::npos; dot = rel.find('.', dot + 1))
                    layer.machineDefaults.emplace(rel.substr(0, dot), static_cast<int>(i));
            }
            if (lj.contains("stateMachines") && lj["stateMachines"].is_array())
                for (auto& mj : lj["stateMachines"]) {
                    std::string mname, def;
                    JsonRead::Field(mj, "name", mname);
                    JsonRead::Field(mj, "defaultState", def);
                    // The default is given relative to its machine: "MoveMachine" with "MoveLoop"
                    // looks for "Base Layer.MoveMachine.MoveLoop". When found, it replaces the
                    // entry made by the loop above.
                    auto it = layer.byFullPath.find(Animator::StringToHash(layer.name + "." + mname + "." + def));
                    if (it == layer.byFullPath.end())
                        Problem(fmt::format("machine '{0}' names unknown default state '{1}'", mname, def));
                    else
                        layer.machineDefaults[mname] = it->second;
                }
            std::string def;
            // Uses the same lookup as transitions, so a machine's name works here too and picks
            // that machine's default. This is why it must follow the filling of machineDefaults.
            // Without the field, or when it fails, the layer starts in state 0.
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
        // Must come before the resolving below: FindParameter answers from the map that Index
        // builds, and the curve check at the end relies on the indices it sets.
        c.Index();
        // Resolve destinations and condition parameters; drop what cannot work.
        for (auto& p : pending) {
            // References are fine from here on, because no layer, state or transition list changes
            // size inside this loop.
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
            // A failed condition does not end the loop, so one load reports each bad condition of
            // a transition.
            for (auto& cond : t.conditions) {
                cond.parameterIndex = c.FindParameter(Animator::StringToHash(cond.parameter));
                if (cond.parameterIndex < 0) {
                    Problem(fmt::format("transition from '{0}' tests unknown parameter '{1}'", from, cond.parameter));
                    ok = false;
                    continue;
                }
                auto type = c.parameters[cond.parameterIndex].type;
                // The animator keeps floats and whole numbers in one union; this flag records
                // which kind the condition has to read.
                cond.floatParameter = type == AnimatorControllerParameterType::Float;
                bool boolish = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
                // If and IfNot fit bools and triggers, Greater and Less fit floats and ints,
                // Equals and NotEqual fit ints alone. A float tested with Equals is therefore
                // reported and its transition dropped.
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
            // Such a transition would have nothing to wait for.
            if (ok && t.conditions.empty() && !t.hasExitTime) {
                Problem(fmt::format("transition from '{0}' to '{1}' has neither conditions nor exit time", from, p.to));
                ok = false;
            }
            // Only marked here. Erasing now would shift the later transitions of the same list and
            // break the indices still held in pending.
            if (!ok) t.destination = -1;
        }
        for (auto& layer : c.layers) {
            // Safe to shift positions now that pending has been worked through; what remains has a
            // valid destination.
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
        // Index left -1 on curves whose parameter is missing or is not a Float. They are reported
        // first and erased after, so the curves that stay have a usable index.
        for (auto& clip : c.clips)
            for (auto& cc : clip.curves)
                if (cc.parameterIndex < 0)
                    Problem(fmt::format("clip '{0}' has a curve for unknown float parameter '{1}'", clip.name, cc.parameter));
        for (auto& clip : c.clips)
            clip.curves.erase(std::remove_if(clip.curves.begin(), clip.curves.end(), [](auto& k) { return k.parameterIndex < 0; }),
                              clip.curves.end());
    }
};

// Rebuilds everything derived from parameters and clips, so it has to run again after either
// changes. If two parameters share a name, the later one takes the map entry.
void AnimatorController::Index() {
    _paramByHash.clear();
    for (size_t i = 0; i < parameters.size(); ++i) _paramByHash[parameters[i].nameHash] = static_cast<int>(i);
    for (auto& clip : clips)
        for (auto& cc : clip.curves) {
            // Relies on the map filled just above. Only Float parameters are bound, because a
            // curve writes a float value.
            int p = FindParameter(Animator::StringToHash(cc.parameter));
            cc.parameterIndex = (p >= 0 && parameters[p].type == AnimatorControllerParameterType::Float) ? p : -1;
        }
}

// Returns a finished controller or nullptr. Entries in the problems list do not make it fail, so a
// controller can load with some of its transitions or curves missing.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const std::string& name) {
    if (!json.is_object()) {
        Log::Error(fmt::format("Animator controller '{0}' is not a JSON object", name));
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    AnimatorControllerReader reader{*c, name};
    // Anything thrown while reading discards the half-filled controller.
    try {
        reader.Read(json);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Animator controller '{0}' could not be read: {1}", name, e.what()));
        return nullptr;
    }
    // Only the first layer must have states; a later layer may be empty.
    if (c->layers.empty() || c->layers[0].states.empty()) {
        Log::Error(fmt::format("Animator controller '{0}' has no playable layer", name));
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text, const std::string& name) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value to test
    // for.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error(fmt::format("Animator controller '{0}' is not valid JSON", name));
        return nullptr;
    }
    return FromJson(j, name);
}

// Only successes are cached, so a path that failed is tried again on the next call, while a loaded
// one keeps returning the same instance without touching the disk.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    // Keeps the path relative to the root folder. The ".." test looks anywhere in the string, so a
    // name such as "a..b" is refused as well.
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
        // This path enters the cache only at the very end, so loading itself as its own base would
        // recurse without finding an entry.
        if (baseName == path) {
            Log::Error(fmt::format("Animator override controller '{0}' overrides itself", path));
            return nullptr;
        }
        // Going through Load shares the cached base with its other users, and lets the base be an
        // override file itself.
        auto base = Load(baseName);
        if (!base) return nullptr;
        std::vector<AnimationClip> overrides;
        // ReadClip touches the controller only to note problems, so an empty scratch one is enough
        // to read the replacement clips.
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
    // The path replaces the "(override)" name that Create gives, so both kinds of controller are
    // named by what was asked for.
    if (result) {
        result->name = path;
        cache[path] = result;
    }
    return result;
}

// Changes where later reads look, but not the cache: a path loaded before still returns its old
// controller until UnloadAll.
void AnimatorController::SetRoot(const std::string& folder) { RootFolder() = folder; }
const std::string& AnimatorController::Root() { return RootFolder(); }
// Drops only the cache's references. Animators that hold a controller keep it alive, and the next
// Load of its path makes a new instance.
void AnimatorController::UnloadAll() { Cache().clear(); }

int AnimatorController::FindParameter(int nameHash) const {
    auto it = _paramByHash.find(nameHash);
    return it == _paramByHash.end() ? -1 : it->second;
}

// A linear search by name; with duplicate names the first clip is found.
int AnimatorController::FindClip(const std::string& clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ResolveState(int layer, const std::string& stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    auto& l = layers[layer];
    // The full path is built in a kept buffer: a cross-fade by name mid-fight allocates nothing.
    thread_local std::string path;
    // With layer "Base Layer" and name "MoveLoop" this builds "Base Layer.MoveLoop". Each thread
    // has its own buffer, which keeps its capacity between calls.
    path.assign(l.name).append(1, '.').append(stateName);
    auto it = l.byFullPath.find(Animator::StringToHash(path));
    if (it != l.byFullPath.end()) return it->second;
    // The name did not work relative to the layer, so its own hash is tried, first as a full path
    // and then as a short name.
    return ResolveState(layer, Animator::StringToHash(stateName));
}

// Unlike the reader's ResolveTarget, this does not report ambiguity: among states with the same
// short name, the first in file order is returned.
int AnimatorController::ResolveState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    auto& l = layers[layer];
    auto it = l.byFullPath.find(hash);
    if (it != l.byFullPath.end()) return it->second;
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

// Both indices must be in range, as nothing is checked here; ResolveState's -1 must be caught
// before the call. The pointer leads into this controller's clips and is good only while the
// controller lives.
const AnimationClip* AnimatorController::ClipOf(int layer, int state) const {
    const AnimatorState& s = layers[layer].states[state];
    return s.clip >= 0 ? &clips[s.clip] : nullptr;
}

// Copies the base's layers and clips whole, so layer, state and clip indices mean the same in
// both. That lets an animator switch between them and keep its state.
std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Create(
    std::shared_ptr<const AnimatorController> base, const std::vector<AnimationClip>& overrides) {
    if (!base) return nullptr;
    auto o = std::make_shared<AnimatorOverrideController>();
    o->name = base->name + " (override)";
    o->parameters = base->parameters;
    o->layers = base->layers;
    o->clips = base->clips;
    o->problems = base->problems;
    // Takes the base's structure and not the base itself: for an override of an override, both
    // point to the original controller. The raw pointer stays valid because _base holds the base,
    // which in turn holds its own.
    o->_structure = base->structure();
    o->_base = base;
    // Replacements go into the same slot, so the clip indices stored in the states still fit. If
    // two overrides name the same clip, the last one wins.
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
    // The parameter map was not copied, and replacement clips arrive with unbound curves, so both
    // are built here against the copied parameters.
    o->Index();
    return o;
}
