#pragma once
// The data-driven animator. There is no skeletal animation: a state is a timeline (length, loop, events,
// curves that write float parameters, an optional root velocity), and the state machine around it is a
// real one, because game code polls state names, times and transitions and waits on events.
// Controllers are JSON files under content/animators/.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
const char* ToString(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

class AnimatorStateInfo;

// What a listener receives. `time` is the normalised time of the event within its clip.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
    float time = 0;
    int layer = 0;
    int stateFullPathHash = 0;
    int stateShortNameHash = 0;
};

struct AnimationClipEvent {
    float time = 0;  // normalised, 0..1
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

// A curve over normalised time that writes a float parameter.
struct AnimationClipCurve {
    std::string parameter;
    int parameterIndex = -1;
    Curve curve;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationClipEvent> events;  // sorted by time
    std::vector<AnimationClipCurve> curves;
    Vector3 rootVelocity;              // local metres per second, for root motion
    float rootAngularVelocity = 0;     // degrees per second about Y
    bool HasEvent(const std::string& function) const;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int parameterIndex = -1;
    bool floatParameter = false;  // the parameter is a float (else a whole number: int, bool or trigger)
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;     // normalised time of the source state
    bool hasFixedDuration = true;
    float duration = 0.25f;     // seconds when fixed, else a fraction of the source state's length
    float offset = 0;           // normalised start time of the destination
    bool canTransitionToSelf = true;  // any-state transitions only
    std::string name;
    int nameHash = 0;
};

struct AnimatorState {
    std::string fullPath;  // "Base Layer.MoveMachine.MoveLoop"
    std::string name;      // "MoveLoop"
    std::string tag;
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float speed = 1;
    std::string speedParameter;  // optional float multiplier
    int speedParameterIndex = -1;
    int clip = -1;  // index into the controller's clips
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    // Nested machines by path relative to the layer ("MoveMachine") and their default state index.
    std::map<std::string, int> machineDefaults;
    std::unordered_map<int, int> byFullPath;  // full-path hash -> state index
};

// A controller read from JSON. Immutable once loaded; animators share it.
class AnimatorController : public Object {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimationClip> clips;
    // Problems found while reading (unknown states or parameters in transitions, ...), each also logged.
    std::vector<std::string> problems;
    // The controller whose states and parameters this one shares (itself unless an override).
    const AnimatorController* structure() const { return _structure ? _structure : this; }

    // "Humanoid" reads <root>/Humanoid.json; one shared instance per path; nullptr (logged) when missing
    // or malformed. An override controller file ({"$override": "Humanoid", "clips": {...}}) loads too.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
    static std::shared_ptr<AnimatorController> FromJsonText(const std::string& text, const std::string& name = "");
    static std::shared_ptr<AnimatorController> FromJson(const Json& json, const std::string& name = "");
    static void SetRoot(const std::string& folder);  // default: content/animators
    static const std::string& Root();
    static void UnloadAll();

    int FindParameter(int nameHash) const;
    int FindClip(const std::string& clipName) const;
    // Per the naming rule: "<layer>.<name>" first, then the one state of that short name; a full path
    // also resolves. -1 when absent.
    int ResolveState(int layer, const std::string& name) const;
    int ResolveState(int layer, int hash) const;
    const AnimationClip* ClipOf(int layer, int state) const;

protected:
    friend class AnimatorOverrideController;
    friend struct AnimatorControllerReader;
    void Index();  // hash maps and parameter indices of curves and conditions
    std::unordered_map<int, int> _paramByHash;
    const AnimatorController* _structure = nullptr;
    std::shared_ptr<const AnimatorController> _base;  // keeps the base of an override alive
};

// The same states and parameters as its base, with some clips replaced.
class AnimatorOverrideController : public AnimatorController {
public:
    // overrides: original clip name -> replacement clip.
    static std::shared_ptr<AnimatorOverrideController> Create(std::shared_ptr<const AnimatorController> base,
                                                              const std::vector<AnimationClip>& overrides);
    std::shared_ptr<const AnimatorController> baseController() const { return _base; }
};

class AnimatorStateInfo {
public:
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;  // whole part counts the loops
    float length = 0;
    float speed = 1;
    bool loop = false;
    // True when the name's hash is the full path or the short name of this state.
    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

struct AnimatorTransitionInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // progress 0..1
    float duration = 0;        // seconds
    bool anyState = false;
    bool IsName(const std::string& name) const;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Receives the animation events of the animator (or legacy player) on the same object.
class AnimatorEventsListener : public SceneComponent {
public:
    // Raised by Call with the event's function name.
    SceneEvent<std::string> Event;
    virtual void Call(const std::string& key) { Event.Invoke(key); }
    virtual void OnAnimationEvent(const AnimationEvent& e) { Call(e.functionName); }
};

// Aligned so that its per-frame fields, which follow the component's header, fill whole cache lines.
class alignas(64) Animator : public SceneComponent {
    // Sized by the controller and kept in one block (see `_block`); what an update reads of the animator
    // itself comes first, in the order it reads it, and the goals the IK pass writes right after.
    union Value;
    struct LayerRuntime;
    struct PoseBone;
    struct IkGoalState {
        float positionWeight[4] = {0, 0, 0, 0};
        float rotationWeight[4] = {0, 0, 0, 0};
        uint8_t positionSet = 0, rotationSet = 0;  // bits by goal: set this update; else the bone's (or root's) pose
    };

public:
    float speed = 1;
    bool applyRootMotion = false;

private:
    bool _poseBelow = false;   // every pose bone below the root at _poseTree: read without their handles
    bool _goalsBelow = false;  // the same for the goal bones
    bool _inIkPass = false;
    std::shared_ptr<const AnimatorController> _controller;
    Value* _values = nullptr;  // by parameter index: floats as floats, ints, bools and triggers as whole numbers
    LayerRuntime* _layers = nullptr;
    PoseBone* _pose = nullptr;
    // The tree version of this object at which every pose (and goal) bone was alive and below it: while it
    // stands, none can have gone (a bone destroyed or moved away renews it), so they are read without handles.
    uint64_t _poseTree = 0;
    uint16_t _valueCount = 0, _layerCount = 0, _poseCount = 0;
    bool _ikTargetsValid = false;
    uint32_t _ikTargetsVersion = 0;
    float _lookAtWeight = 0;
    Vector3 _deltaPosition;
    Quaternion _deltaRotation = Quaternion::identity();
    IkGoalState _goalState;
    struct PendingEvent {
        float order;  // fraction of the update at which it fell
        int layer;
        const AnimationClipEvent* clipEvent;
        const AnimatorState* state;
        float time;
    };
    struct PassGuard;
    PassGuard* _passGuard = nullptr;
    std::vector<PendingEvent> _eventScratch;
    // Those on the object with an IK hook (the first few), kept with the components version they were found
    // at: while it holds, each is still on the object, so alive (their handles, below, serve once it moves).
    static constexpr size_t kKeptIkTargets = 3;
    SceneComponent* _ikTargets[kKeptIkTargets] = {};
    uint32_t _ikTargetCount = 0;  // how many the object has (those past the kept ones are read by handle)
    Vector3 _goalPosition[4];
    Quaternion _goalRotation[4];
    Transform* _goalBone[4] = {nullptr, nullptr, nullptr, nullptr};

public:
    Animator();
    ~Animator() override;

    static int StringToHash(const std::string& name);

    // Assigning keeps parameters and state times when the new controller shares the old one's states
    // (an override of it, or its base); otherwise the animator starts over from the defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return _controller; }
    bool isInitialized() const { return _controller != nullptr; }

    // Emulated body position: the root plus this offset (there is no skeleton).
    Vector3 bodyOffset{0, 1, 0};
    Vector3 bodyPosition() const;

    // Parameters, by name or by StringToHash of the name.
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value, &name); }
    void SetBool(int id, bool value, const std::string* name = nullptr);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name), &name); }
    bool GetBool(int id, const std::string* name = nullptr) const;
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value, &name); }
    void SetInteger(int id, int value, const std::string* name = nullptr);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name), &name); }
    int GetInteger(int id, const std::string* name = nullptr) const;
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value, &name); }
    void SetFloat(int id, float value, const std::string* name = nullptr);
    // Damped: moves toward value with a smoothing time, over deltaTime.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name), &name); }
    float GetFloat(int id, const std::string* name = nullptr) const;
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name), &name); }
    void SetTrigger(int id, const std::string* name = nullptr);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name), &name); }
    void ResetTrigger(int id, const std::string* name = nullptr);
    bool HasParameter(const std::string& name) const;
    int parameterCount() const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& layerName) const;  // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // layer -1: the first layer that has the state. normalizedTime NaN (the default): a state that is
    // already playing keeps its time, another starts at 0. Applied at once.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = NaN());
    void Play(int stateHash, int layer = -1, float normalizedTime = NaN());
    // A duration that is a fraction of the current state's length; offset is normalised.
    void CrossFade(const std::string& stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& stateName, float durationSeconds, int layer = -1,
                              float fixedTimeOffset = 0);
    void CrossFadeInFixedTime(int stateHash, float durationSeconds, int layer = -1, float fixedTimeOffset = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // zeros when not in transition
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Root motion of the last update, in world space; applied to the transform only with applyRootMotion.
    Vector3 deltaPosition() const { return _deltaPosition; }
    Quaternion deltaRotation() const { return _deltaRotation; }

    // IK goals, meant to be set from OnAnimatorIK. They are stored; GetIKPosition/Rotation answer the one set
    // this update, else the goal bone's pose (SetGoalBone), else the root's. Each update clears them and the
    // weights; the bone is read only when asked, so an update reads no bone for goals nobody sets or asks.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetGoalBone(AvatarIKGoal goal, Transform* bone);
    // The bone a goal stands for (its animated pose, before any IK), or null.
    Transform* GoalBone(AvatarIKGoal goal) const;
    void SetLookAtPosition(Vector3 position) { _lookAtPosition = position; }
    void SetLookAtWeight(float weight) { _lookAtWeight = Mathf::Clamp01(weight); }
    Vector3 lookAtPosition() const { return _lookAtPosition; }
    float lookAtWeight() const { return _lookAtWeight; }

    // Bones whose local pose the "animation" writes back at the start of every update, so that IK
    // starts from the animated pose each frame and never accumulates. Captures the current local pose.
    void AddPoseBone(Transform* bone);
    void CapturePose();

    // Advances by dt now (tests, tools); the system calls it every frame with the scaled frame time.
    void Update(float dt);

    static float NaN();

private:
    friend class AnimatorSystem;
    struct Playing {
        float time = 0;       // normalised
        int16_t state = -1;
        bool fresh = false;   // events at exactly `time` still due
    };
    struct LayerRuntime {
        Playing current;
        Playing next;
        float weight = 1;
        float transitionElapsed = 0;
        float transitionDuration = 0;
        int transitionNameHash = 0;
        bool inTransition = false;
        bool transitionAny = false;
    };
    union Value {
        float f;
        int32_t i;
    };
    struct PoseBone {
        Transform* bone;  // read through its handle (in _poseRefs) unless _poseBelow
        Vector3 localPosition;
        Quaternion localRotation;
    };
    // An IK pass in progress, told when its animator goes during one of its hooks.
    struct PassGuard {
        bool gone = false;
        PassGuard* outer = nullptr;
    };

    void ResetRuntime(bool keepValues);
    void Reshape(size_t values, size_t layers, size_t poses);
    int Param(int id, AnimatorControllerParameterType type, const std::string* name) const;
    double ValueOf(int index) const;
    void WarnOnce(const std::string& text) const;
    bool ResolveLayerAndState(const std::string& name, int hash, int& layer, int& state, const char* what);
    void StartTransition(int layer, int dest, float durationSeconds, float offset, bool anyState, int nameHash);
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    void Advance(int layer, Playing& p, float dt, float weight, std::vector<PendingEvent>& events);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    bool ExitTimeReached(const AnimatorStateTransition& t, int layer, float before, float after) const;
    void EvaluateTransitions(int layer, float before, float after);
    void WriteCurves(int layer);
    AnimatorStateInfo InfoOf(int layer, const Playing& p) const;
    void DeliverEvents(std::vector<PendingEvent>& events);
    void ReserveEventStorage();
    void RunIkPass();
    void CheckBones(uint64_t tree);

    struct BlockDelete {
        void operator()(std::byte* p) const;
    };
    std::unique_ptr<std::byte[], BlockDelete> _block;  // _values, _layers and _pose, in that order
    std::vector<Ref<Transform>> _poseRefs;             // the pose bones' handles, by index
    Ref<Transform> _goalRefs[4];
    std::vector<float> _dampVelocity;
    Vector3 _lookAtPosition;
    mutable std::vector<std::string> _warned;
    std::vector<Ref<SceneComponent>> _ikTargetRefs;  // every one's handle, _ikTargets' first
    struct Delivery {
        std::vector<AnimationEvent> events;
        std::vector<Ref<AnimatorEventsListener>> listeners;
    };
    Delivery _delivery;
    bool _delivering = false;
};

// Legacy one-clip player: plays its clip and delivers its events; no state machine.
class LegacyAnimation : public SceneComponent {
public:
    LegacyAnimation();
    ~LegacyAnimation() override;

    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip's name
    bool playAutomatically = true;
    float speed = 1;

    void AddClip(const AnimationClip& c);
    bool Play();  // the default clip
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return _playing >= 0; }
    bool IsPlaying(const std::string& clipName) const;
    float normalizedTime() const { return _time; }

    void Start() override;
    void Update(float dt);

private:
    int _playing = -1;
    float _time = 0;
    bool _fresh = false;
};

// Runs every enabled animator in the animation phase of the frame: state machines, curves, events, then
// the IK pass (OnAnimatorIK per layer with an IK pass), then the post-IK callbacks (finger poses).
class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem& Get();
    void OnAnimate(float dt) override;
    void OnShutdown() override;
    int Order() const override { return 0; }

    // Runs after every animator's IK pass, in the order added, while its owner lives (no owner: always).
    int AddPostIk(std::function<void()> callback, Object* owner = nullptr);
    // A plain function with its context, for the many per-rig steps: nothing on the heap to read each frame and
    // no owner to check (the one who adds it removes it before the context goes).
    int AddPostIk(void (*step)(void*), void* context);
    void RemovePostIk(int token);

private:
    friend class Animator;
    friend class LegacyAnimation;
    AnimatorSystem();
    void Register(Animator* a);
    void Unregister(Animator* a);
    void Register(LegacyAnimation* a);
    void Unregister(LegacyAnimation* a);
    // What the walk reads, four to a cache line: the step and its context (a callback's own record, which
    // checks its owner); no step once removed while the list was walked (erased when the walk ends).
    struct PostIkStep {
        void (*step)(void*);
        void* context;
    };
    struct PostIkCallback {
        std::function<void()> callback;
        Ref<Object> owner;
        bool owned;
    };
    struct PostIk {
        int token;
        std::shared_ptr<PostIkCallback> callback;  // on the heap, so it stays put while the list grows
    };
    static void RunCallback(void* callback);
    bool Gone(size_t i) const;
    void CompactPostIk();
    std::vector<Animator*> _animators;
    std::vector<LegacyAnimation*> _legacy;
    std::vector<PostIkStep> _postIkSteps;
    std::vector<PostIk> _postIk;  // beside _postIkSteps, by index
    int _ownedPostIk = 0;         // callbacks with an owner: the list is swept for those gone after each walk
    bool _postIkHoles = false;    // removed while walked
    bool _walkingAnimators = false, _animatorHoles = false;
    bool _walkingLegacy = false, _legacyHoles = false;
    int _walkingPostIk = 0;
    int _nextToken = 1;
};
