#pragma once
// Scene objects, transforms, components and the weak handle that keeps them across frames.
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"

class SceneObject;
class SceneComponent;
class Transform;
class Scene;
class Collider;
struct Collision;
struct RoutineState;
class Routine;
class RoutineHandle;

// Every object holds a slot in one dense table of stamps; a Ref keeps its target's slot and stamp and reads
// as empty once the slot's stamp moves on. The stamps of objects made together sit together, so a soldier's
// Ref reads share a few lines instead of each touching its own heap token.
namespace ObjectLife {
// Room for this many live objects at once; the table sits in zeroed memory the system maps as it is touched.
inline constexpr uint32_t kMaxSlots = 1u << 24;
extern std::atomic<uint32_t> g_stamps[kMaxSlots];
inline bool Holds(uint32_t slot, uint32_t stamp) { return g_stamps[slot].load(std::memory_order_relaxed) == stamp; }
// Slots in use, for tests and leak checks.
uint32_t SlotsInUse();
}  // namespace ObjectLife

// Base of everything a Ref can point at: scene objects, components, data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    bool IsAlive() const { return ObjectLife::Holds(_slot, _stamp); }
    uint32_t LifeSlot() const { return _slot; }
    uint32_t LifeStamp() const { return _stamp; }
    // Stable for the process; handy as a map key or a log id.
    uint64_t InstanceId() const { return _id; }

protected:
    void MarkDead();

private:
    uint32_t _slot;
    uint32_t _stamp;
    uint64_t _spare = 0;  // keeps the header at one line: a scene object's hot fields start on the next
    uint64_t _id;
};

// A weak handle: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            _slot = o->LifeSlot();
            _stamp = o->LifeStamp();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.RawPointer()), _slot(other.LifeSlot()), _stamp(other.LifeStamp()) {}

    T* Get() const { return (_ptr && ObjectLife::Holds(_slot, _stamp)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() { _ptr = nullptr; }
    bool IsSet() const { return _ptr != nullptr; }  // was ever assigned, even if now gone

    // Used for conversions between Ref types.
    T* RawPointer() const { return _ptr; }
    uint32_t LifeSlot() const { return _slot; }
    uint32_t LifeStamp() const { return _stamp; }
    // Names the target for "is it still the same object" checks, dead or alive; 0 when never set.
    uint64_t LifeKey() const { return _ptr ? (uint64_t{_stamp} << 32 | _slot) : 0; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* _ptr = nullptr;
    uint32_t _slot = 0;
    uint32_t _stamp = 0;
};

// Named layers; layer 2 is the ignore-ray layer.
namespace LayerMask {
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
void SetLayerName(int layer, const std::string& name);
int GetMask(std::initializer_list<const char*> names);
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int Everything = ~0;
// Every layer but the ignore-ray one.
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
}  // namespace LayerMask

class SceneComponent : public Object {
public:
    SceneComponent();
    ~SceneComponent() override;

    SceneObject* gameObject() const { return _owner; }
    // Kept on the component, so the question reads the component's own line rather than its object's.
    Transform* transform() const { return _transform; }
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Order of LateUpdate among components (camera anchors, then level cameras, then shakers).
    int lateOrder = 0;

    // Hooks. The per-frame ones are only visited for components that override them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnAnimatorIK(int layer) {}
    // Whether the component's class overrides OnAnimatorIK (an animator calls only those).
    bool hasAnimatorIK() const { return _hookMask & 8; }

    // Runs the routine's first segment at once; refused (with a log line) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class EngineImpl;
    friend struct RoutineState;
    friend class Routine;
    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr;  // its object's, set with the owner
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledHookRan = false;  // OnEnable ran without a matching OnDisable yet
    bool _destroyed = false;
    uint8_t _hookMask = 0;  // which per-frame hooks the component's class overrides (set by AddComponent)
    int _listIndex[3] = {-1, -1, -1};
    RoutineState* _routines = nullptr;  // the latest started; the rest follow through RoutineState::ownerNext
    void MarkDeadFromEngine();
    friend class RoutineScheduler;
};

// The pose of an object in the hierarchy. Always the first component of its object.
// Aligned to 128 bytes so that the two lines a refresh reads (below) make one pair the CPU fetches together.
class alignas(128) Transform final : public SceneComponent {
public:
    Transform* parent() const { return _parent; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(const std::string& path) const;  // "a/b/c" relative to this
    Transform* FindDeep(const std::string& childName) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulers, bool worldSpace = false);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

    // Bumped whenever any transform's pose or parent changes; lets a facility skip resyncing an unchanged scene.
    static uint64_t ChangeStamp() { return s_changeStamp; }
    // Bumped when this transform's world pose goes stale (its own change or a parent's). A reader that took the
    // world pose and noted the count sees it move on any later change.
    uint64_t changeCount() const { return _changeCount; }

    // For a facility that keeps its own copy of many transforms' world poses (physics): a watched transform
    // is put on the list of changed ones (once) whenever its world pose goes stale, by its own change or a
    // parent's, so that the facility visits those alone instead of every transform it holds. Watches count:
    // each Watch is undone by one Unwatch. A newly watched transform starts on the list.
    void Watch();
    void Unwatch();
    bool watched() const { return _watchers > 0; }
    // The watched transforms changed since the last call, each once, with their world poses refreshed (so that
    // their next change lists them again); the list stays valid until the next call. One facility takes it.
    static const std::vector<Transform*>& TakeChanged();

    ~Transform() override;

    // Transforms live in blocks of consecutive slots, taken lowest first: a hierarchy built in one go (a rig)
    // lies in memory in the order it was built, so a walk over it reads ascending lines.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t align) noexcept;

private:
    friend class SceneObject;
    friend class EngineImpl;
    static inline uint64_t s_changeStamp = 0;
    static inline std::vector<Transform*> s_changed, s_taken;
    static constexpr uint32_t MaskedChildren = 64;  // children with a bit in _cleanChildren; later ones are always visited
    static constexpr uint8_t WatchedFlag = 1, ScaledFlag = 2, ManyChildrenFlag = 4;
    // Its own change: counted, listed if watched, and the subtree marked stale unless it already is.
    void MarkDirty();
    // A parent's change reaching it: counted and listed like its own, the walk ending at a stale one.
    void MarkStale();
    // Marks stale the children with their bits set; afterwards only the watched ones keep their bits.
    void MarkChildren();
    // After children were removed or reordered: numbers them again and takes them all as possibly clean.
    void ChildrenChanged();
    // After a child was appended: numbers it and keeps the walk's copy of the list; a newcomer that may be clean
    // (or watched) gets its bit.
    void ChildAppended(bool mayBeClean);
    void List();
    void Delist();
    void RefreshWorld() const;

    // Laid out by use, a cache line each (the object starts on a pair of them): after the component's fields,
    // everything marking a subtree stale, an animator's write and a refresh's own part read, the local pose
    // included; then the world pose; then what only rare calls read. A walk over a rig so touches two lines a
    // transform, and those two are a pair.
    alignas(64) Transform* _parent = nullptr;
    Transform* const* _childList = nullptr;  // _children.data(), kept here for the marking walk
    // Bit i set when child i may be clean, and always when it is clean or watched: marking stale visits only
    // those, so a subtree already stale below a chain cleaned by a read is not walked again, while a watched
    // child's count still moves with every change above it (physics compares counts it noted while stale).
    // A child sets its bit when it is refreshed or watched; marking clears the others. Only children that exist
    // have bits.
    mutable uint64_t _cleanChildren = 0;
    Vector3 _localPosition;
    Quaternion _localRotation;
    uint32_t _changeCount = 0;   // 32 bits are plenty: readers only ask whether it moved
    int32_t _changedIndex = -1;  // its place on the changed list, -1 when not on it
    mutable bool _dirty = true;
    uint8_t _flags = 0;         // WatchedFlag: _watchers > 0; ScaledFlag: a local scale other than one;
                                // ManyChildrenFlag: more than MaskedChildren children
    uint8_t _siblingIndex = 0;  // its place among its parent's children, 255 for any place past that
    alignas(64) mutable glm::mat4x3 _world{1.0f};  // the affine rows of the world matrix; the position is column 3
    mutable Quaternion _worldRotation;
    alignas(64) Vector3 _localScale{1, 1, 1};
    std::vector<Transform*> _children;
    uint32_t _watchers = 0;
};

// Which per-frame hooks a component class overrides, decided from its type when it is added: only those
// components are visited for a hook, and an override may call the base version freely.
namespace ComponentHooks {
inline constexpr uint8_t UpdateBit = 1, FixedUpdateBit = 2, LateUpdateBit = 4, AnimatorIKBit = 8;
#define RIDGELINE_HOOK_OVERRIDDEN(Hook)                                                                  \
    template <class T>                                                                                   \
    constexpr bool Overrides##Hook() {                                                                   \
        if constexpr (requires { &T::Hook; })                                                            \
            /* one declaration: overridden unless it is still the base class's */                       \
            return !std::is_same_v<decltype(&T::Hook), void (SceneComponent::*)()>;                      \
        else                                                                                             \
            return true; /* an overload set below the base: assume an override is among it */            \
    }
RIDGELINE_HOOK_OVERRIDDEN(Update)
RIDGELINE_HOOK_OVERRIDDEN(FixedUpdate)
RIDGELINE_HOOK_OVERRIDDEN(LateUpdate)
#undef RIDGELINE_HOOK_OVERRIDDEN
template <class T>
constexpr bool OverridesAnimatorIK() {
    if constexpr (requires { &T::OnAnimatorIK; })
        return !std::is_same_v<decltype(&T::OnAnimatorIK), void (SceneComponent::*)(int)>;
    else
        return true;
}
template <class T>
constexpr uint8_t Mask() {
    return (OverridesUpdate<T>() ? UpdateBit : 0) | (OverridesFixedUpdate<T>() ? FixedUpdateBit : 0) |
           (OverridesLateUpdate<T>() ? LateUpdateBit : 0) | (OverridesAnimatorIK<T>() ? AnimatorIKBit : 0);
}
}  // namespace ComponentHooks

// dynamic_cast from a component to T, remembered per concrete class. The library's cast compares type names
// along the class hierarchy on every call (a third of a crowded frame went there); its answer depends only
// on the component's most-derived class, so each T keeps a small table from that class to the pointer offset
// (or "not a T"). One 64-bit word per slot (class address << 16 | offset code), so readers on other threads
// see either a whole entry or none. A class looks in a few neighbouring slots, so classes whose home slots
// collide (the handful on one object asked every frame) all stay remembered; only when all of them are taken
// does a newcomer displace its home slot's entry, and a class not found just falls back to the real cast.
// Entries are never cleared, so the first empty slot ends a search.
namespace ComponentCast {
inline constexpr int Slots = 64;
inline constexpr int Probes = 4;
inline constexpr uint64_t NotA = 0xFFFF;
inline constexpr int64_t OffsetBias = 0x4000;
inline size_t SlotOf(uintptr_t key) { return static_cast<size_t>((key >> 3) * 0x9E3779B97F4A7C15ull >> 58); }
static_assert(Slots == 64, "SlotOf yields six bits");
// The rare path, kept out of line so a hit in the home slot stays a few instructions with no registers saved:
// the neighbouring slots, then the real cast, remembered.
template <class Target, class C>
[[gnu::noinline]] Target* Lookup(C* c, std::atomic<uint64_t>* table, uintptr_t key) {
    auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<C>, const char*, char*>>(c);
    const size_t home = SlotOf(key);
    std::atomic<uint64_t>* empty = nullptr;
    for (size_t p = 0; p < Probes; ++p) {
        std::atomic<uint64_t>& slot = table[(home + p) & (Slots - 1)];
        const uint64_t entry = slot.load(std::memory_order_relaxed);
        if (!entry) {
            empty = &slot;
            break;
        }
        if ((entry >> 16) == key) {
            const uint64_t code = entry & 0xFFFF;
            if (code == NotA) return nullptr;
            return reinterpret_cast<Target*>(bytes + (static_cast<int64_t>(code) - OffsetBias));
        }
    }
    Target* t = dynamic_cast<Target*>(c);
    if ((key >> 48) == 0) {
        std::atomic<uint64_t>& slot = empty ? *empty : table[home];
        const int64_t offset = t ? reinterpret_cast<decltype(bytes)>(t) - bytes : 0;
        if (!t) slot.store(key << 16 | NotA, std::memory_order_relaxed);
        else if (offset >= -OffsetBias && offset < OffsetBias)
            slot.store(key << 16 | static_cast<uint64_t>(offset + OffsetBias), std::memory_order_relaxed);
    }
    return t;
}

template <class T, class C>
auto To(C* c) -> std::conditional_t<std::is_const_v<C>, const T, T>* {
    using Target = std::conditional_t<std::is_const_v<C>, const T, T>;
    if constexpr (std::is_base_of_v<T, std::remove_const_t<C>>) {
        return c;
    } else {
        if (!c) return nullptr;
        static std::atomic<uint64_t> table[Slots];
        const auto key = reinterpret_cast<uintptr_t>(&typeid(*c));
        const uint64_t entry = table[SlotOf(key)].load(std::memory_order_relaxed);
        if ((entry >> 16) == key) {  // an empty slot never matches: no class lives at address 0
            const uint64_t code = entry & 0xFFFF;
            if (code == NotA) return nullptr;
            auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<C>, const char*, char*>>(c);
            return reinterpret_cast<Target*>(bytes + (static_cast<int64_t>(code) - OffsetBias));
        }
        return Lookup<Target>(c, table, key);
    }
}
}  // namespace ComponentCast

class alignas(64) SceneObject final : public Object {
    // First, so that what most reads of an object want shares one cache line (the object starts on one).
    std::vector<std::unique_ptr<SceneComponent>> _components;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // _activeSelf and the parent's _activeInHierarchy
    bool _destroyQueue = false;
    uint32_t _componentsVersion = 0;  // moves on whenever a component is added or removed
    uint64_t _treeVersion = ++s_treeClock;
    static inline uint64_t s_treeClock = 0;
    static inline uint64_t s_parentStamp = 0;
    // Renews the tree version here and on every object above.
    void TouchTree();

public:
    ~SceneObject() override;

    // A new active object in the active scene (or under parent).
    static SceneObject* Create(const std::string& name, Transform* parent = nullptr);

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    bool activeSelf() const { return _activeSelf; }
    // Kept on the object (its own flag and every parent's), so the question reads one byte.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // Sets the layer on this object and every descendant.
    void SetLayerRecursively(int newLayer);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->_hookMask = ComponentHooks::Mask<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast::To<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast::To<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<SceneComponent>>& components() const { return _components; }
    // Moves on whenever a component is added or removed: a reader that keeps what it found among the
    // components (with the version it saw) looks again only when this moves.
    uint32_t componentsVersion() const { return _componentsVersion; }
    // Moves on whenever the shape of the subtree under this object changes: a component added or removed, a
    // child added, removed or reordered, here or anywhere below. Never the same for two shapes of one object.
    uint64_t treeVersion() const { return _treeVersion; }
    // Moves on whenever any object's parent changes (or an object leaves its parent): a reader that keeps
    // something found among an object's ancestors looks again only when this moves.
    static uint64_t ParentStamp() { return s_parentStamp; }
    SceneObject* ParentObject() const;

    // Objects are created through Create, templates or scene recipes.
    SceneObject();

private:
    friend class Engine;
    friend class EngineImpl;
    friend class Scene;
    friend class SceneComponent;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast::To<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<SceneComponent> component);

    // After its own flag or its parent changed: renews the kept flag here and below, as far as it changes.
    void RefreshActiveInHierarchy();
    void MarkDeadFromEngine();
    friend void Destroy(SceneObject*, float);
    friend void DontDestroyOnLoad(SceneObject*);
};

inline bool SceneComponent::isActiveAndEnabled() const { return _enabled && _owner && _owner->activeInHierarchy(); }
template <class T> T* SceneComponent::GetComponent() const { return _owner->GetComponent<T>(); }
template <class T> std::vector<T*> SceneComponent::GetComponents() const { return _owner->GetComponents<T>(); }
template <class T> T* SceneComponent::GetComponentInParent(bool inc) const { return _owner->GetComponentInParent<T>(inc); }
template <class T> T* SceneComponent::GetComponentInChildren(bool inc) const { return _owner->GetComponentInChildren<T>(inc); }
template <class T>
std::vector<T*> SceneComponent::GetComponentsInChildren(bool inc) const { return _owner->GetComponentsInChildren<T>(inc); }

// Deferred to the end of the frame; the target still answers until then.
void Destroy(SceneObject* object, float delaySeconds = 0);
void Destroy(SceneComponent* component);
// For tools and tests: runs the destruction hooks and frees now.
void DestroyImmediate(SceneObject* object);
void DontDestroyOnLoad(SceneObject* object);

// Every scene object in the loaded scenes, in hierarchy order.
std::vector<SceneObject*> AllSceneObjects();
SceneObject* FindObjectByName(const std::string& name);  // active objects only
SceneObject* FindWithTag(const std::string& tag);        // active objects only
std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);

// Walks every scene object of the loaded scenes in hierarchy order, in place (no list is built); the visitor
// returns true to stop. It must not add, remove or reparent objects while the walk runs.
using SceneObjectVisitor = bool (*)(SceneObject*, void* context);
void VisitSceneObjects(SceneObjectVisitor visit, void* context);
template <class F>
void ForEachSceneObject(F&& visit) {
    VisitSceneObjects([](SceneObject* o, void* ctx) { return (*static_cast<std::remove_reference_t<F>*>(ctx))(o); },
                      const_cast<void*>(static_cast<const void*>(&visit)));
}

// The same walk over the objects active in the hierarchy only: an object switched off is passed over with
// everything below it, so no object asks its ancestors.
void VisitActiveSceneObjects(SceneObjectVisitor visit, void* context);
template <class F>
void ForEachActiveSceneObject(F&& visit) {
    VisitActiveSceneObjects([](SceneObject* o, void* ctx) { return (*static_cast<std::remove_reference_t<F>*>(ctx))(o); },
                            const_cast<void*>(static_cast<const void*>(&visit)));
}

// Calls `visit(T*)` for each matching component in hierarchy order; `visit` returns true to stop.
template <class T, class F>
void VisitObjectsOfType(bool includeInactive, F&& visit) {
    auto each = [&](SceneObject* o) {
        for (auto& c : o->components())
            if (auto* t = ComponentCast::To<T>(c.get()))
                if (includeInactive || c->enabled())
                    if (visit(t)) return true;
        return false;
    };
    if (includeInactive) ForEachSceneObject(each);
    else ForEachActiveSceneObject(each);
}
// Fills `out` (cleared first) so a caller that searches every frame keeps its capacity.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    VisitObjectsOfType<T>(includeInactive, [&](T* t) { out.push_back(t); return false; });
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    VisitObjectsOfType<T>(includeInactive, [&](T* t) { found = t; return true; });
    return found;
}
