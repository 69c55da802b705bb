/*
 * Plays animations. Each frame OnAnimate updates the active animators, then the legacy players,
 * then runs the post-IK steps. Animator::Update restores the kept pose, advances the layers, takes
 * transitions, writes curves into parameters, moves the root, delivers clip events and runs the IK
 * hooks last. State times are normalized and keep growing over loops, so 2.5 is the middle of the
 * third loop. Listeners and hooks may swap the controller, change components or destroy the
 * animator; the copies, guards, version checks and list holes are there for that.
 */
#include "platform/animation/Animation.h"

#include "platform/core/Os.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"

namespace {

// Table of the reflected CRC-32 with polynomial 0xEDB88320: entry i is what eight single-bit steps
// make of byte i, so StringToHash can take a whole byte at a time.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Measured from the floor, so negative times wrap upwards: 2.25 gives 0.25 and -0.25 gives 0.75.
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
// State info

bool AnimatorStateInfo::IsName(const std::string& n) const {
    int h = Animator::StringToHash(n);
    return h == fullPathHash || h == shortNameHash;
}
// A hash of 0 stands for no tag, so an untagged state matches nothing.
bool AnimatorStateInfo::IsTag(const std::string& t) const { return tagHash != 0 && Animator::StringToHash(t) == tagHash; }
bool AnimatorTransitionInfo::IsName(const std::string& n) const { return nameHash != 0 && Animator::StringToHash(n) == nameHash; }

// ---------------------------------------------------------------------------------------------------------
// Animator

int Animator::StringToHash(const std::string& s) {
    // Built on the first call and shared afterwards. The hash is the CRC-32 of the name's bytes,
    // so it depends on upper and lower case, and parameters and states are looked up by it.
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : s) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

float Animator::NaN() { return std::numeric_limits<float>::quiet_NaN(); }

// Registered for its whole life, enabled or not; the system's walk skips the inactive ones.
Animator::Animator() { AnimatorSystem::Get().Register(this); }
// Nested IK passes chain their guards through outer, so each pass still on the stack learns of the
// destruction, not only the innermost.
Animator::~Animator() {
    // A pass running a hook that destroyed this animator stops at once.
    for (PassGuard* g = _passGuard; g; g = g->outer) g->gone = true;
    AnimatorSystem::Get().Unregister(this);
}

// Pairs with the aligned array new in Reshape: memory allocated with an explicit alignment must be
// released with the same one.
void Animator::BlockDelete::operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t(64)); }

namespace {
// Smallest multiple of the second argument that is not below n: 70 to 64 gives 128, while 64 stays
// 64. The second argument must not be 0.
size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
}  // namespace

// One block for what the controller and the pose bones size, on whole cache lines: the parameter values (the
// callers' writes and the transitions' reads), the layers, then the pose the update writes back. Kept content
// moves over; what is new starts at its defaults.
void Animator::Reshape(size_t values, size_t layers, size_t poses) {
    // Values, layers and pose bones share the block, so each section starts at the next offset its
    // type's alignment allows.
    const size_t layersAt = RoundUp(values * sizeof(Value), alignof(LayerRuntime));
    const size_t poseAt = RoundUp(layersAt + layers * sizeof(LayerRuntime), alignof(PoseBone));
    const size_t size = poseAt + poses * sizeof(PoseBone);
    std::unique_ptr<std::byte[], BlockDelete> block;
    if (size > 0) block.reset(static_cast<std::byte*>(::operator new[](RoundUp(size, 64), std::align_val_t(64))));
    auto* v = reinterpret_cast<Value*>(block.get());
    auto* l = reinterpret_cast<LayerRuntime*>(block.get() + layersAt);
    auto* pb = reinterpret_cast<PoseBone*>(block.get() + poseAt);
    for (size_t i = 0; i < values; ++i) new (&v[i]) Value(i < _valueCount ? _values[i] : Value{});
    for (size_t i = 0; i < layers; ++i) new (&l[i]) LayerRuntime(i < _layerCount ? _layers[i] : LayerRuntime{});
    for (size_t i = 0; i < poses; ++i) new (&pb[i]) PoseBone(i < _poseCount ? _pose[i] : PoseBone{});
    // Frees the old block, which had to live until the loops above had copied the kept elements
    // out of it. Pointers and references into it end here, so none to a value, layer or pose bone
    // may be held across a Reshape. No destructors run on the old elements, so the three types
    // have to stay plain data.
    _block = std::move(block);
    _values = values ? v : nullptr;
    _layers = layers ? l : nullptr;
    _pose = poses ? pb : nullptr;
    // The counts are 16 bits wide, so a section can hold at most 65535 elements.
    _valueCount = static_cast<uint16_t>(values);
    _layerCount = static_cast<uint16_t>(layers);
    _poseCount = static_cast<uint16_t>(poses);
}

double Animator::ValueOf(int index) const {
    // The parameter's type picks the member: floats are kept in f; ints, bools and triggers in i.
    const Value v = _values[index];
    return _controller->parameters[index].type == AnimatorControllerParameterType::Float ? static_cast<double>(v.f)
                                                                                        : static_cast<double>(v.i);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Values and running states carry over only between controllers of equal structure; otherwise
    // all starts from the defaults. The comparison reads the old controller, so it has to come
    // before the move.
    bool keep = _controller && controller && _controller->structure() == controller->structure();
    _controller = std::move(controller);
    ResetRuntime(keep);
    ReserveEventStorage();
}

// The lists an update's events pass through, sized when the controller comes (a scene's load) rather than
// on the first update that fires more events than any before: at most each clip's events, twice over (a
// state and the one it blends into), and names of a usual length.
void Animator::ReserveEventStorage() {
    if (!_controller) return;
    size_t most = 0;
    for (const AnimationClip& clip : _controller->clips) most += clip.events.size();
    // The cap bounds what is reserved, not what can be delivered: clips with 10 events in total
    // reserve 20 and clips with 50 reserve 64, and a busier update still grows the lists.
    most = std::min<size_t>(most * 2, 64);
    if (most == 0) return;
    _eventScratch.reserve(most);
    // Only ever grown. Entries past the ones in use are leftovers with warm strings, so
    // DeliverEvents goes by its own count and not by the size.
    if (_delivery.events.size() < most) {
        _delivery.events.resize(most);
        for (AnimationEvent& e : _delivery.events) {
            e.functionName.reserve(32);
            e.stringParameter.reserve(32);
        }
    }
    _delivery.listeners.reserve(4);
}

void Animator::ResetRuntime(bool keepValues) {
    if (!_controller) {
        // Values and layers go with the controller, but the pose bones stay, here and in the two
        // calls below, as they were added by AddPoseBone and not by a controller.
        Reshape(0, 0, _poseCount);
        return;
    }
    if (keepValues) return;
    auto& c = *_controller;
    // Nothing kept: every value and layer starts from its default.
    Reshape(0, 0, _poseCount);
    // Reshape carries elements over by index. Had the block not been emptied first, the old layer
    // 0 would pass its time and transition on to the new layer 0.
    Reshape(c.parameters.size(), c.layers.size(), _poseCount);
    _dampVelocity.assign(c.parameters.size(), 0.0f);
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        auto& p = c.parameters[i];
        Value& v = _values[i];
        switch (p.type) {
            case AnimatorControllerParameterType::Float: v.f = p.defaultFloat; break;
            case AnimatorControllerParameterType::Int: v.i = p.defaultInt; break;
            case AnimatorControllerParameterType::Bool: v.i = p.defaultBool ? 1 : 0; break;
            case AnimatorControllerParameterType::Trigger: v.i = 0; break;
        }
    }
    for (size_t i = 0; i < c.layers.size(); ++i) {
        _layers[i].weight = c.layers[i].defaultWeight;
        // State -1 marks a layer without states, which Update skips. The last member is the fresh
        // flag: it lets an event at the very start of the state fire on the first advance.
        _layers[i].current = {0, static_cast<int16_t>(c.layers[i].states.empty() ? -1 : c.layers[i].defaultState), true};
    }
}

void Animator::WarnOnce(const std::string& text) const {
    // A text is logged once as long as it can be remembered. After 64 remembered texts the list
    // stops growing, and a new text is then logged each time it comes up.
    if (std::find(_warned.begin(), _warned.end(), text) != _warned.end()) return;
    if (_warned.size() < 64) _warned.push_back(text);
    Log::Warning(text, gameObject());
}

// Gives the index of the parameter only when both id and type fit, else -1 after a warning. The
// setters test for that, so a wrong name or type changes nothing and never indexes outside the
// values.
int Animator::Param(int id, AnimatorControllerParameterType type, const std::string* name) const {
    if (!_controller) return -1;
    int i = _controller->FindParameter(id);
    if (i >= 0 && _controller->parameters[i].type == type) return i;
    // The label is only built for the warning: lookups run every frame.
    std::string label = name ? *name : fmt::format("#{0}", id);
    if (i < 0) {
        WarnOnce(fmt::format("Animator: parameter '{0}' does not exist", label));
        return -1;
    }
    WarnOnce(fmt::format("Animator: parameter '{0}' is {1}, not {2}", label, ToString(_controller->parameters[i].type),
                         ToString(type)));
    return -1;
}

void Animator::SetBool(int id, bool value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Bool, name);
    if (i >= 0) _values[i].i = value ? 1 : 0;
}
bool Animator::GetBool(int id, const std::string* name) const {
    // A trigger reads as a bool: set until a transition consumes it.
    int t = _controller ? _controller->FindParameter(id) : -1;
    if (t >= 0 && _controller->parameters[t].type == AnimatorControllerParameterType::Trigger) return _values[t].i != 0;
    int i = Param(id, AnimatorControllerParameterType::Bool, name);
    return i >= 0 && _values[i].i != 0;
}
void Animator::SetInteger(int id, int value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Int, name);
    if (i >= 0) _values[i].i = value;
}
int Animator::GetInteger(int id, const std::string* name) const {
    int i = Param(id, AnimatorControllerParameterType::Int, name);
    return i >= 0 ? _values[i].i : 0;
}
void Animator::SetFloat(int id, float value, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Float, name);
    if (i < 0) return;
    // A NaN stored here would fail each Greater and Less test, and a damped SetFloat starting from
    // it could never get back to a number.
    if (!std::isfinite(value)) {
        WarnOnce(fmt::format("Animator: parameter '{0}' set to a value that is not finite; ignored",
                             name ? *name : fmt::format("#{0}", id)));
        return;
    }
    _values[i].f = value;
}
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    int i = Param(StringToHash(name), AnimatorControllerParameterType::Float, &name);
    if (i < 0 || !std::isfinite(value)) return;
    // Takes one damping step from the present value towards the target. The speed is kept per
    // parameter between calls, so the caller has to repeat the call with each frame's deltaTime
    // until the value arrives.
    _values[i].f = Mathf::SmoothDamp(_values[i].f, value, _dampVelocity[i], dampTime, deltaTime);
}
float Animator::GetFloat(int id, const std::string* name) const {
    int i = Param(id, AnimatorControllerParameterType::Float, name);
    return i >= 0 ? _values[i].f : 0.0f;
}
void Animator::SetTrigger(int id, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) _values[i].i = 1;
}
void Animator::ResetTrigger(int id, const std::string* name) {
    int i = Param(id, AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) _values[i].i = 0;
}
bool Animator::HasParameter(const std::string& n) const { return _controller && _controller->FindParameter(StringToHash(n)) >= 0; }
int Animator::parameterCount() const { return _controller ? static_cast<int>(_controller->parameters.size()) : 0; }

int Animator::layerCount() const { return _layerCount; }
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

// Finds a state by name, or by hash when the name is empty. A negative layer means a search: the
// layers are tried in order and the first that has the state is written back into layer, so
// callers must go on with the changed value. After true, both layer and state are valid indices;
// after false, a warning was given and neither may be used.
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
        // NaN stands for no time given. If the wanted state is already being blended in, the blend
        // is cut short and the state goes on from the time it has reached instead of starting
        // over.
        if (std::isnan(normalizedTime) && lr.next.state == state) {
            lr.current = lr.next;
            return;
        }
    }
    if (std::isnan(normalizedTime)) {
        // A state that already plays is left alone, so calling Play every frame does not hold it
        // at its start. An explicit time, 0 included, does restart it.
        if (lr.current.state == state) return;
        normalizedTime = 0;
    }
    lr.current = {normalizedTime, static_cast<int16_t>(state), true};
}

// Turns the hash into the state's full path and leaves the rest to the overload by name, with the
// layer already settled.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state;
    if (!ResolveLayerAndState("", stateHash, layer, state, "Play")) return;
    Play(_controller->layers[layer].states[state].fullPath, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    int state;
    if (!ResolveLayerAndState(stateName, 0, layer, state, "CrossFade")) return;
    LayerRuntime& lr = _layers[layer];
    // The duration is a share of the source's length: 0.25 of a 2 second clip blends for 0.5
    // seconds. During a blend the source is the state being blended in, because StartTransition
    // makes that one current. A source without a clip has length 0 and gives an immediate switch.
    int source = lr.inTransition ? lr.next.state : lr.current.state;
    float seconds = std::max(0.0f, normalizedDuration) * (source >= 0 ? StateLength(layer, source) : 0.0f);
    StartTransition(layer, state, seconds, normalizedTimeOffset, false, 0);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float durationSeconds, int layer, float fixedTimeOffset) {
    int state;
    if (!ResolveLayerAndState(stateName, 0, layer, state, "CrossFadeInFixedTime")) return;
    // The offset comes in seconds, but states store normalized time, so it is divided by the
    // destination's length: 0.5 seconds into a 2 second clip is 0.25. A state without length
    // starts at 0.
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
    lr.next = {offset, static_cast<int16_t>(dest), true};
    lr.transitionAny = anyState;
    lr.transitionNameHash = nameHash;
    lr.transitionElapsed = 0;
    lr.transitionDuration = durationSeconds;
    // A duration of 0 is no blend: the destination becomes current within this call and the layer
    // is never seen in transition. Otherwise both states advance side by side until Update finds
    // the duration used up.
    lr.inTransition = durationSeconds > 0;
    if (!lr.inTransition) {
        lr.current = lr.next;
        lr.next = {};
    }
}

// Is 0 for a state without a clip, so a caller that divides by it has to test first.
float Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = _controller->ClipOf(layer, state);
    return clip ? clip->length : 0.0f;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = _controller->layers[layer].states[state];
    float v = s.speed;
    // The parameter is a factor on the state's own speed: 1.5 with a parameter value of 2 plays at
    // 3, and a negative product plays backwards.
    if (s.speedParameterIndex >= 0) v *= static_cast<float>(ValueOf(s.speedParameterIndex));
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
    // The raw time with its loops, not the position within the clip. The speed below is likewise
    // the state's own, without the parameter factor that StateSpeed applies.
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
    // Knows full path hashes only; the hash of a short name, which IsName would accept, is not
    // found here.
    return _controller->layers[layer].byFullPath.count(stateHash) > 0;
}

void Animator::Advance(int layer, Playing& p, float dt, float, std::vector<PendingEvent>& events) {
    if (p.state < 0) return;
    const AnimationClip* clip = _controller->ClipOf(layer, p.state);
    float len = clip ? clip->length : 0;
    float before = p.time;
    float step = dt * StateSpeed(layer, p.state);
    // Seconds become normalized progress: 0.1 seconds in a 2 second clip add 0.05. A state without
    // length goes straight to 1 and so counts as played through once.
    float after = len > 0 ? before + step / len : std::max(before, 1.0f);
    // Negated rather than written as a less-than, so a NaN ends up here too; the time then stays
    // as it was.
    if (!(after >= before)) {  // playing backwards or not at all: no events
        if (std::isfinite(after)) p.time = after;
        p.fresh = false;
        return;
    }
    if (clip && !clip->events.empty()) {
        const float span = after - before;
        const AnimatorState* state = &_controller->layers[layer].states[p.state];
        // An event lies at the loop's number plus its own time, so a step over several loops fires
        // it once in each: from 0.9 to 2.1, an event at 0 is due at 1 and at 2. A clip that does
        // not loop has only loop 0. The limit of 1000 further loops keeps an enormous step from
        // running on and flooding the list.
        int firstLoop = clip->loop ? static_cast<int>(std::floor(before)) : 0;
        int lastLoop = clip->loop ? static_cast<int>(std::floor(after)) : 0;
        lastLoop = std::min(lastLoop, firstLoop + 1000);
        for (int k = firstLoop; k <= lastLoop; ++k)
            for (const AnimationClipEvent& e : clip->events) {
                float t = static_cast<float>(k) + e.time;
                // The start is left out because the update before has already fired an event lying
                // exactly there. A fresh state had no such update, so its start counts, or an
                // event at 0 would be lost.
                bool due = (p.fresh ? t >= before : t > before) && t <= after;
                // The first member is how far into this step the event fell: in a step from 0.4 to
                // 0.6, an event at 0.5 gets 0.5. That puts events of other layers, and of both
                // states of a blend, on one scale for sorting. The pointers lead into the
                // controller and hold only as long as it is kept.
                if (due) events.push_back({span > 0 ? (t - before) / span : 0.0f, layer, &e, state, e.time});
            }
    }
    p.time = after;
    p.fresh = false;
}

// All conditions must hold; the first that fails ends the test. With an empty list the result is
// true, so an exit time alone can drive a transition.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        // Ints, bools and triggers are whole numbers; Greater and Less also test floats.
        const Value value = _values[c.parameterIndex];
        const double v = c.floatParameter ? static_cast<double>(value.f) : static_cast<double>(value.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // The threshold is a float, so it is rounded to the nearest whole number first: 2.9999
            // compares as 3.
            case AnimatorConditionMode::Equals: ok = static_cast<int>(v) == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = static_cast<int>(v) != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for a transition that is really taken. A trigger therefore stays set while an exit
// time or another condition still holds its transition back.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Trigger)
            _values[c.parameterIndex].i = 0;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, int layer, float before, float after) const {
    const AnimationClip* clip = _controller->ClipOf(layer, _layers[layer].current.state);
    float e = t.exitTime;
    // On a looping clip an exit time below 1 comes round in each loop, so the question is whether
    // this step crossed it. With 0.75, a step from 1.7 to 1.8 gives floor(1.05) = 1 against
    // floor(0.95) = 0 and is a crossing; 1.8 to 1.9 gives 1 twice and is not.
    if (clip && clip->loop && e < 1) return std::floor(after - e) > std::floor(before - e);
    // Otherwise it is a mark on the total time: 2.5 on a looping clip waits for two and a half
    // loops and stays reached after that.
    return after >= e;
}

// Takes at most one transition: the any-state ones are tried first, then the current state's own,
// both in list order. Update calls it only while the layer is not blending, so a transition never
// interrupts another one; only Play and the CrossFade calls do that.
void Animator::EvaluateTransitions(int layer, float before, float after) {
    LayerRuntime& lr = _layers[layer];
    const AnimatorControllerLayer& l = _controller->layers[layer];
    if (lr.current.state < 0) return;
    auto tryTake = [&](const AnimatorStateTransition& t, bool any) {
        // Otherwise an any-state transition would restart its own destination on each update for
        // as long as its conditions hold.
        if (any && !t.canTransitionToSelf && t.destination == lr.current.state) return false;
        if (t.hasExitTime && !ExitTimeReached(t, layer, before, after)) return false;
        if (!ConditionsHold(t)) return false;
        ConsumeTriggers(t);
        // Without a fixed duration the number is a share of the state being left: 0.1 of a 3
        // second clip is 0.3 seconds.
        float seconds = t.hasFixedDuration ? t.duration : t.duration * StateLength(layer, lr.current.state);
        StartTransition(layer, t.destination, seconds, t.offset, any, t.nameHash);
        return true;
    };
    for (const auto& t : l.anyStateTransitions)
        if (tryTake(t, true)) return;
    for (const auto& t : l.states[lr.current.state].transitions)
        if (tryTake(t, false)) return;
}

// Curves write straight into float parameters and so replace what a script has set. Update goes
// through the layers in order, so where two layers drive the same parameter the later one has the
// last word, and the transitions of a later layer already see the values of an earlier one.
void Animator::WriteCurves(int layer) {
    LayerRuntime& lr = _layers[layer];
    if (lr.current.state < 0) return;
    // A looping clip is read at its place within the loop; any other holds its last value once it
    // is past the end.
    auto clipTime = [](const AnimationClip* clip, float t) { return clip->loop ? Frac(t) : Mathf::Clamp01(t); };
    const AnimationClip* a = _controller->ClipOf(layer, lr.current.state);
    const AnimationClip* b = lr.inTransition ? _controller->ClipOf(layer, lr.next.state) : nullptr;
    // Also the case of a blend towards a state without a clip: the current state's curves are then
    // written in full.
    if (!b) {
        if (a)
            for (const auto& c : a->curves) _values[c.parameterIndex].f = c.curve.Evaluate(clipTime(a, lr.current.time));
        return;
    }
    const float p = lr.transitionDuration > 0 ? Mathf::Clamp01(lr.transitionElapsed / lr.transitionDuration) : 1.0f;
    // A state without the curve holds the value the parameter had.
    auto blend = [p](double from, double to) { return (1.0 - p) * from + p * to; };
    if (a)
        for (const auto& c : a->curves) {
            // A curve present in both clips goes from one value to the other with the blend's
            // progress: from 2 to 6 at 0.25 gives 0.75 * 2 + 0.25 * 6 = 3.
            double va = c.curve.Evaluate(clipTime(a, lr.current.time));
            double vb = _values[c.parameterIndex].f;
            for (const auto& d : b->curves)
                if (d.parameterIndex == c.parameterIndex) vb = d.curve.Evaluate(clipTime(b, lr.next.time));
            _values[c.parameterIndex].f = static_cast<float>(blend(va, vb));
        }
    // Now the curves only the destination has. Those in both clips were written above, and doing
    // them again would blend from a value that is already blended.
    for (const auto& d : b->curves) {
        bool inA = false;
        if (a)
            for (const auto& c : a->curves) inA = inA || c.parameterIndex == d.parameterIndex;
        if (!inA)
            _values[d.parameterIndex].f =
                static_cast<float>(blend(_values[d.parameterIndex].f, d.curve.Evaluate(clipTime(b, lr.next.time))));
    }
}

namespace {
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

// Whether every pose bone, and every goal bone, is alive and below the root at this tree version.
void Animator::CheckBones(uint64_t tree) {
    Transform* root = transform();
    auto below = [root](const Ref<Transform>& r) {
        Transform* t = r.Get();
        return t && (t == root || t->IsChildOf(root));
    };
    // The answers hold for this tree version. While it stands, Update and GoalBone may use raw
    // bone pointers; once it changes, they are worked out again. A single pose bone outside the
    // root sends the whole pose back to its handles. A goal that was never set does not spoil the
    // result for the others.
    _poseTree = tree;
    _poseBelow = std::all_of(_poseRefs.begin(), _poseRefs.end(), below);
    _goalsBelow = true;
    for (const Ref<Transform>& g : _goalRefs) _goalsBelow = _goalsBelow && (!g.IsSet() || below(g));
}

void Animator::Update(float dt) {
    if (!_controller || !gameObject()) return;
    // Root motion, blends and state times all run on the scaled time from here on.
    dt *= speed;
    if (!std::isfinite(dt)) return;
    // Back to the kept pose before this frame's IK. A bone already there (one the last IK left alone) is not
    // set again: setting it would mark everything below it stale for nothing. Compared exactly, with the
    // rotation as the setter would store it, so the pose comes out the same either way.
    Transform* root = transform();
    if (const uint64_t tree = gameObject()->treeVersion(); tree != _poseTree) CheckBones(tree);
    for (size_t i = 0; i < _poseCount; ++i) {
        const PoseBone& pb = _pose[i];
        // The raw pointer is used only when CheckBones vouches for it. The handle reads as null
        // for a destroyed bone, which is then skipped.
        if (Transform* t = _poseBelow ? pb.bone : _poseRefs[i].Get()) {
            if (!SameBits(t->localPosition(), pb.localPosition)) t->SetLocalPosition(pb.localPosition);
            if (!SameBits(t->localRotation(), pb.localRotation.normalized())) t->SetLocalRotation(pb.localRotation);
        }
    }
    // Goals, their weights and the look-at weight last for one update: they are cleared here, and
    // the hooks run by RunIkPass have to set them anew each frame.
    _goalState = {};
    _lookAtWeight = 0;

    std::vector<PendingEvent>& events = _eventScratch;
    events.clear();
    Vector3 rootLocal;
    float rootYaw = 0;
    for (int layer = 0; layer < layerCount(); ++layer) {
        LayerRuntime& lr = _layers[layer];
        if (lr.current.state < 0) continue;
        // Taken before Advance moves the time on: an exit time is found by comparing both ends of
        // the step.
        const float before = lr.current.time;
        const AnimationClip* ca = _controller->ClipOf(layer, lr.current.state);
        const AnimationClip* cb = lr.inTransition ? _controller->ClipOf(layer, lr.next.state) : nullptr;
        // Only the first layer moves the root. In a blend both clips contribute by progress: at
        // 0.25, a source moving at 2 units per second and a destination at 4 give 2.5.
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
            // The blend ends in the update that uses up its duration. Transitions out of the state
            // just reached are first looked at in the next update.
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
    // Most states have no root motion: the root's world rotation is not worth a read then.
    _deltaPosition = rootLocal == Vector3::zero() ? Vector3::zero() : root->rotation() * rootLocal;
    _deltaRotation = Quaternion::Euler(0, rootYaw, 0);
    // The two deltas are set in any case; applyRootMotion only decides whether the root is moved
    // by them. The position delta was turned by the rotation from before this step, so it must not
    // be worked out again after SetRotation.
    if (applyRootMotion && (rootLocal != Vector3::zero() || rootYaw != 0)) {
        root->SetPosition(root->position() + _deltaPosition);
        root->SetRotation(_deltaRotation * root->rotation());
    }
    // Events and hooks run foreign code, so they come last: the layers are settled, and no
    // reference into the block is held that a listener's SetController could leave dangling.
    DeliverEvents(events);
    RunIkPass();
}

void Animator::DeliverEvents(std::vector<PendingEvent>& events) {
    if (events.empty()) return;
    // In the order they fell within the update, ties as collected. A handful per update, so an insertion
    // sort: the library's stable sort takes a buffer from the heap on every call.
    for (size_t i = 1; i < events.size(); ++i) {
        // Comparing with a strict less-than keeps ties in the order they were collected: 0.5, 0.2,
        // 0.2 becomes 0.2, 0.2, 0.5 with the two equal ones not swapped.
        const PendingEvent p = events[i];
        size_t j = i;
        for (; j > 0 && p.order < events[j - 1].order; --j) events[j] = events[j - 1];
        events[j] = p;
    }
    // Copied out first: a listener may swap the controller, which frees the clips the events point at. The
    // copies and the listener list are kept between updates (their strings keep their storage); a listener
    // that makes this animator deliver again gets lists of its own.
    Delivery local;
    Delivery& d = _delivering ? local : _delivery;
    const bool outer = !_delivering;
    _delivering = true;
    // Clears the flag on each way out, exceptions included, but only for the outermost delivery; a
    // nested one must leave it set for the delivery around it.
    struct Done {
        Animator* a;
        bool outer;
        ~Done() {
            if (outer) a->_delivering = false;
        }
    } done{this, outer};
    const size_t count = events.size();
    if (d.events.size() < count) d.events.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const PendingEvent& p = events[i];
        AnimationEvent& e = d.events[i];
        e.functionName = p.clipEvent->functionName;
        e.stringParameter = p.clipEvent->stringParameter;
        e.intParameter = p.clipEvent->intParameter;
        e.floatParameter = p.clipEvent->floatParameter;
        e.time = p.time;
        e.layer = p.layer;
        e.stateFullPathHash = p.state->fullPathHash;
        e.stateShortNameHash = p.state->shortNameHash;
    }
    // From here on only the copies are read, so a listener that updates this animator may fill the
    // scratch list again.
    events.clear();
    d.listeners.clear();
    // Collected before the first call, because a listener may add or remove components while the
    // events go out. One destroyed on the way reads as null and is skipped; one added waits for
    // the next delivery.
    for (auto& c : gameObject()->components())
        if (auto* l = ComponentCast::To<AnimatorEventsListener>(c.get())) d.listeners.emplace_back(l);
    for (size_t i = 0; i < count; ++i) {
        const AnimationEvent& e = d.events[i];
        for (auto& l : d.listeners) {
            AnimatorEventsListener* target = l.Get();
            if (!target) continue;
            // Each call is caught on its own, so a listener that throws does not keep the event
            // from the others.
            try {
                target->OnAnimationEvent(e);
            } catch (const std::exception& ex) {
                Log::Error(fmt::format("Animation event '{0}' failed: {1}", e.functionName, ex.what()), gameObject());
            } catch (...) {
                Log::Error(fmt::format("Animation event '{0}' failed", e.functionName), gameObject());
            }
        }
    }
    d.listeners.clear();
}

void Animator::RunIkPass() {
    if (!_controller || !gameObject()) return;
    // Told if a hook destroys this animator (nothing of it is read after that).
    PassGuard guard{false, _passGuard};
    // The guard lives in this stack frame and points to that of the pass around it. Done takes it
    // out again, unless the animator has gone, as there is then nothing left to restore it in.
    _passGuard = &guard;
    // A hook that runs this animator's pass again gets its own list.
    const bool outer = !_inIkPass;
    std::vector<Ref<SceneComponent>> localRefs;
    std::vector<Ref<SceneComponent>>& refs = outer ? _ikTargetRefs : localRefs;
    _inIkPass = true;
    struct Done {
        Animator* a;
        PassGuard& guard;
        bool outer;
        ~Done() {
            if (guard.gone) return;
            a->_passGuard = guard.outer;
            if (outer) a->_inIkPass = false;
        }
    } done{this, guard, outer};
    // Controller and layer count are asked again each round, because a hook may have put in a
    // controller with fewer layers or taken it away. The guard has to be tested first: the other
    // two read members of this animator.
    for (int layer = 0; !guard.gone && _controller && layer < layerCount(); ++layer) {
        if (!_controller->layers[layer].ikPass) continue;
        // Those on the object that have an IK hook, found again only when its components change (the outer
        // pass keeps its list between frames). While the version holds, every one is still on the object.
        SceneObject* owner = gameObject();
        const uint32_t version = owner->componentsVersion();
        if (!outer || !_ikTargetsValid || _ikTargetsVersion != version) {
            refs.clear();
            for (auto& c : owner->components())
                if (c->hasAnimatorIK() && c.get() != this) refs.emplace_back(c.get());
            if (outer) {
                // Plain pointers for the first few hooks save reading a handle for each of them in
                // each frame. Any beyond kKeptIkTargets are reached through the handle list.
                for (size_t i = 0; i < kKeptIkTargets; ++i) _ikTargets[i] = i < refs.size() ? refs[i].RawPointer() : nullptr;
                _ikTargetCount = static_cast<uint32_t>(refs.size());
                _ikTargetsVersion = version;
                _ikTargetsValid = true;
            }
        }
        const size_t count = outer ? _ikTargetCount : refs.size();
        for (size_t i = 0; i < count && !guard.gone; ++i) {
            // A kept one is still on this object: its owner is this animator's.
            const bool kept = outer && i < kKeptIkTargets && owner->componentsVersion() == version;
            // If an earlier hook changed the object's components, the version no longer matches.
            // The plain pointer may then be dead, so the handle is asked instead.
            SceneComponent* c = kept ? _ikTargets[i] : refs[i].Get();
            if (!c || !(kept ? c->enabled() && owner->activeInHierarchy() : c->isActiveAndEnabled())) continue;
            try {
                c->OnAnimatorIK(layer);
            } catch (const std::exception& ex) {
                // The log call needs gameObject(), which cannot be asked once the hook has
                // destroyed this animator.
                if (!guard.gone) Log::Error(fmt::format("OnAnimatorIK failed: {0}", ex.what()), gameObject());
            } catch (...) {
                if (!guard.gone) Log::Error("OnAnimatorIK failed", gameObject());
            }
        }
    }
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    _goalPosition[static_cast<int>(goal)] = position;
    // One bit per goal marks the position as set until the next Update clears it; goal 2 sets the
    // bit of value 4. Without the bit GetIKPosition ignores the stored position.
    _goalState.positionSet |= static_cast<uint8_t>(1u << static_cast<int>(goal));
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    _goalRotation[static_cast<int>(goal)] = rotation;
    _goalState.rotationSet |= static_cast<uint8_t>(1u << static_cast<int>(goal));
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    _goalState.positionWeight[static_cast<int>(goal)] = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    _goalState.rotationWeight[static_cast<int>(goal)] = Mathf::Clamp01(weight);
}
Transform* Animator::GoalBone(AvatarIKGoal goal) const {
    const int g = static_cast<int>(goal);
    // While the tree is as checked, a bone below the root is alive: its handle is not read.
    if (_goalsBelow && gameObject() && gameObject()->treeVersion() == _poseTree) return _goalBone[g];
    return _goalRefs[g].Get();
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const int g = static_cast<int>(goal);
    // Goes down in steps: the position set since the last Update, else that of the goal's bone,
    // else that of the animator itself. GetIKRotation keeps the same order.
    if (_goalState.positionSet & (1u << g)) return _goalPosition[g];
    if (Transform* bone = GoalBone(goal)) return bone->position();
    return transform() ? transform()->position() : _goalPosition[g];
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const int g = static_cast<int>(goal);
    if (_goalState.rotationSet & (1u << g)) return _goalRotation[g];
    if (Transform* bone = GoalBone(goal)) return bone->rotation();
    return transform() ? transform()->rotation() : _goalRotation[g];
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return _goalState.positionWeight[static_cast<int>(goal)]; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return _goalState.rotationWeight[static_cast<int>(goal)]; }
void Animator::SetGoalBone(AvatarIKGoal goal, Transform* bone) {
    _goalRefs[static_cast<int>(goal)] = bone;
    _goalBone[static_cast<int>(goal)] = bone;
    _poseTree = 0;  // checked again at the next update
    // What was set for the former bone is dropped, so the getters answer from the new one until a
    // hook sets the goal again.
    _goalState.positionSet &= static_cast<uint8_t>(~(1u << static_cast<int>(goal)));
    _goalState.rotationSet &= static_cast<uint8_t>(~(1u << static_cast<int>(goal)));
}

void Animator::AddPoseBone(Transform* bone) {
    if (!bone) return;
    for (size_t i = 0; i < _poseCount; ++i)
        if (_poseRefs[i].Get() == bone) {
            // Adding a bone a second time only renews its kept pose, so the list holds no
            // duplicates.
            _pose[i].localPosition = bone->localPosition();
            _pose[i].localRotation = bone->localRotation();
            return;
        }
    // Grows the block by one, which moves it. The bone goes to the end of both lists, because
    // _pose[i] and _poseRefs[i] must stay the same bone.
    Reshape(_valueCount, _layerCount, _poseCount + 1u);
    _pose[_poseCount - 1] = {bone, bone->localPosition(), bone->localRotation()};
    _poseRefs.emplace_back(bone);
    // Makes the next Update run CheckBones, since the last answer was found without this bone.
    _poseTree = 0;
}

// Makes the bones' present local pose the one Update goes back to. A lasting change to a pose bone
// needs this call after it, or the next Update undoes it.
void Animator::CapturePose() {
    for (size_t i = 0; i < _poseCount; ++i)
        if (Transform* t = _poseRefs[i].Get()) {
            _pose[i].localPosition = t->localPosition();
            _pose[i].localRotation = t->localRotation();
        }
}

// ---------------------------------------------------------------------------------------------------------
// Legacy one-clip player

LegacyAnimation::LegacyAnimation() { AnimatorSystem::Get().Register(this); }
LegacyAnimation::~LegacyAnimation() { AnimatorSystem::Get().Unregister(this); }

void LegacyAnimation::AddClip(const AnimationClip& c) {
    // A clip of the same name is replaced where it stands, so the index in _playing still means
    // the same clip.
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

// Starts from 0 even when the clip is already playing, unlike Animator::Play without a time. An
// unknown name warns and leaves the present clip running.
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
    // A clip that was started before Start ran is kept.
    if (playAutomatically && !clip.empty() && _playing < 0) Play();
}

void LegacyAnimation::Update(float dt) {
    if (_playing < 0 || _playing >= static_cast<int>(clips.size())) return;
    const AnimationClip& c = clips[_playing];
    float before = _time;
    float step = dt * speed;
    float after = c.length > 0 ? before + step / c.length : std::max(before, 1.0f);
    if (!(after >= before)) return;
    // Follows the event rule of Animator::Advance, but copies the events out: a listener may call
    // AddClip, which can move the clips that c refers to.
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
    // Time and end of play are settled before the listeners run, so one that starts the next clip
    // from an event at the end is not overwritten. A clip that does not loop stops at 1.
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

namespace {
// Removal while a pass walks the list leaves a hole the pass skips and closes after, so the pass can walk the
// list itself: no snapshot of counted references per animator and frame.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* a, bool walking, bool& holes) {
    if (walking) {
        std::replace(list.begin(), list.end(), a, static_cast<T*>(nullptr));
        holes = true;
    } else {
        list.erase(std::remove(list.begin(), list.end(), a), list.end());
    }
}
// Updates those registered when the pass began (one added by an update waits for the next frame, as one
// removed is skipped), then closes the holes removals left.
template <class T>
void UpdateAll(std::vector<T*>& list, bool& walking, bool& holes, float dt, const char* failure) {
    // The destructor ends the walk even when an exception of a kind not caught below gets out; a
    // flag left on would turn later removals into holes.
    struct Walk {
        bool& walking;
        explicit Walk(bool& w) : walking(w) { walking = true; }
        ~Walk() { walking = false; }
    };
    {
        Walk walk(walking);
        // Elements are reached by index and not by iterator, because a Register during the walk
        // may move the list's storage.
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            T* a = list[i];
            if (!a || !a->isActiveAndEnabled()) continue;
            try {
                a->Update(dt);
            } catch (const std::exception& ex) {
                Log::Error(fmt::format("{0}: {1}", failure, ex.what()), a->gameObject());
            }
        }
    }
    if (holes) {
        list.erase(std::remove(list.begin(), list.end(), static_cast<T*>(nullptr)), list.end());
        holes = false;
    }
}
}  // namespace

void AnimatorSystem::Register(Animator* a) { _animators.push_back(a); }
void AnimatorSystem::Unregister(Animator* a) { RemoveFrom(_animators, a, _walkingAnimators, _animatorHoles); }
void AnimatorSystem::Register(LegacyAnimation* a) { _legacy.push_back(a); }
void AnimatorSystem::Unregister(LegacyAnimation* a) { RemoveFrom(_legacy, a, _walkingLegacy, _legacyHoles); }

void AnimatorSystem::OnAnimate(float dt) {
    // The post-IK steps come last, so they see the finished poses of both kinds of player.
    UpdateAll(_animators, _walkingAnimators, _animatorHoles, dt, "Animator update failed");
    UpdateAll(_legacy, _walkingLegacy, _legacyHoles, dt, "Legacy animation update failed");
    // Walked in place: those added by a callback wait for the next frame, those removed are only marked until
    // the walk ends (a callable stays where it is on the heap when the list grows, so a running one survives).
    ++_walkingPostIk;
    // The walk is counted rather than flagged, since a step could bring about another OnAnimate;
    // only the outermost walk may close the holes.
    const size_t count = _postIkSteps.size();
    for (size_t i = 0; i < count && i < _postIkSteps.size(); ++i) {
        // A copy, because a step that adds another one may move the storage of the list while it
        // runs.
        const PostIkStep p = _postIkSteps[i];
        if (!p.step) continue;
        try {
            p.step(p.context);
        } catch (const std::exception& ex) {
            Log::Error(fmt::format("Post-IK step failed: {0}", ex.what()));
        }
    }
    // With owned callbacks listed, this happens after each outermost walk: an owner's end is not
    // announced and shows only when its handle is asked.
    if (--_walkingPostIk == 0 && (_postIkHoles || _ownedPostIk > 0)) CompactPostIk();
}

// Drops the removed steps and the callbacks whose owner has gone, keeping the rest in order.
void AnimatorSystem::CompactPostIk() {
    _postIkHoles = false;
    size_t kept = 0;
    // The two lists run in parallel, index i of both being the same step, so they are shifted and
    // cut together: of steps 0, 1 and 2 with 1 gone, 2 moves to place 1 and both lists end up with
    // two entries.
    for (size_t i = 0; i < _postIkSteps.size(); ++i)
        if (!Gone(i)) {
            _postIkSteps[kept] = _postIkSteps[i];
            _postIk[kept] = std::move(_postIk[i]);
            ++kept;
        } else if (_postIk[i].callback && _postIk[i].callback->owned) {
            // Counted down as the entry leaves the list and not when it is marked, so that it is
            // subtracted once.
            --_ownedPostIk;
        }
    _postIkSteps.resize(kept);
    _postIk.resize(kept);
}

// Removed, or a callback whose owner has gone.
bool AnimatorSystem::Gone(size_t i) const {
    const PostIkCallback* c = _postIk[i].callback.get();
    // A callback added without an owner has owned off, so its empty handle is not taken for an
    // owner that has gone.
    return !_postIkSteps[i].step || (c && c->owned && !c->owner);
}

// Lets a std::function run through the plain function pointer and context of a step. The owner is
// asked again here, as it may have gone since the list was last compacted.
void AnimatorSystem::RunCallback(void* callback) {
    auto* c = static_cast<PostIkCallback*>(callback);
    if (c->owned && !c->owner) return;
    c->callback();
}

void AnimatorSystem::OnShutdown() {
    // In the middle of a walk the lists must keep their entries, since the running callback is
    // owned by one of them. The steps are only marked then, and the end of the walk drops them.
    if (!_walkingPostIk) {
        _postIkSteps.clear();
        _postIk.clear();
        _ownedPostIk = 0;
        return;
    }
    for (auto& p : _postIkSteps) p.step = nullptr;
    _postIkHoles = true;
}

int AnimatorSystem::AddPostIk(std::function<void()> callback, Object* owner) {
    int token = _nextToken++;
    // The step keeps the plain address of this heap object and the entry in _postIk keeps it
    // alive, so both have to be added and removed together. Without an owner the callback stays
    // until its token is removed or the system shuts down.
    auto c = std::make_shared<PostIkCallback>(PostIkCallback{std::move(callback), Ref<Object>(owner), owner != nullptr});
    _postIkSteps.push_back({&AnimatorSystem::RunCallback, c.get()});
    if (owner) ++_ownedPostIk;
    _postIk.push_back({token, std::move(c)});
    return token;
}

// No owner is followed here: the caller must keep the context alive until it removes the step by
// its token.
int AnimatorSystem::AddPostIk(void (*step)(void*), void* context) {
    int token = _nextToken++;
    _postIkSteps.push_back({step, context});
    _postIk.push_back({token, nullptr});
    return token;
}

void AnimatorSystem::RemovePostIk(int token) {
    for (size_t i = 0; i < _postIk.size(); ++i)
        if (_postIk[i].token == token) {
            // Only marked, so the places of the other steps do not shift under a walk and a step
            // may remove itself while running. An unknown token changes nothing.
            _postIkSteps[i].step = nullptr;
            _postIkHoles = true;
        }
    // While walked, the walk closes the holes when it ends.
    if (!_walkingPostIk && _postIkHoles) CompactPostIk();
}
