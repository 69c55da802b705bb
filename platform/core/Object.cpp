#include "platform/core/Object.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "platform/core/EngineImpl.h"
#include "platform/core/HierarchyStamp.h"
#include "platform/core/Log.h"

extern const std::string& (*g_logContextName)(const SceneObject*);

namespace {
std::atomic<uint64_t> g_nextId{1};
struct LogNameHook {
    LogNameHook() {
        g_logContextName = [](const SceneObject* o) -> const std::string& { return o->name; };
    }
} g_logNameHook;

std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

namespace ObjectLife {
std::atomic<uint32_t> g_stamps[kMaxSlots];

namespace {
// Never destroyed: objects kept in statics may die after every other static.
struct Slots {
    std::mutex lock;
    std::vector<uint64_t> freeBits;  // one bit per slot handed out so far, set while the slot is free
    uint32_t count = 0;              // slots handed out so far
    uint32_t freeCount = 0;
    uint32_t cursor = 0;  // next-fit: objects made one after another get neighbouring slots
};
Slots& S() {
    static Slots* s = new Slots;
    return *s;
}

std::atomic<uint32_t>& Entry(uint32_t slot) { return g_stamps[slot]; }

uint32_t NextFree(Slots& s) {
    uint32_t words = static_cast<uint32_t>(s.freeBits.size());
    uint32_t w = s.cursor >> 6;
    uint64_t bits = w < words ? s.freeBits[w] & (~0ull << (s.cursor & 63)) : 0;
    // freeCount > 0, so a free bit exists somewhere: at worst the scan wraps once.
    for (uint32_t seen = 0; bits == 0 && seen <= words; ++seen) {
        w = w + 1 < words ? w + 1 : 0;
        bits = s.freeBits[w];
    }
    return w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
}

uint32_t Acquire(uint32_t& stamp) {
    Slots& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    uint32_t slot;
    if (s.freeCount > 0) {
        slot = NextFree(s);
        s.freeBits[slot >> 6] &= ~(1ull << (slot & 63));
        --s.freeCount;
    } else {
        if (s.count == kMaxSlots) {
            Log::Errorf("More than {} live objects: out of life slots", kMaxSlots);
            std::abort();
        }
        slot = s.count++;
        if ((slot >> 6) >= s.freeBits.size()) s.freeBits.resize(s.freeBits.size() + 64, 0);
    }
    s.cursor = slot + 1;
    stamp = Entry(slot).load(std::memory_order_relaxed);
    if (stamp == 0) {
        stamp = 1;
        Entry(slot).store(stamp, std::memory_order_relaxed);
    }
    return slot;
}

void Release(uint32_t slot, uint32_t stamp) {
    Slots& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    // Marked dead earlier: the slot may already serve another object.
    if (Entry(slot).load(std::memory_order_relaxed) != stamp) return;
    uint32_t next = stamp + 1;
    Entry(slot).store(next == 0 ? 1 : next, std::memory_order_relaxed);
    s.freeBits[slot >> 6] |= 1ull << (slot & 63);
    ++s.freeCount;
}
}  // namespace

uint32_t SlotsInUse() {
    Slots& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.count - s.freeCount;
}
}  // namespace ObjectLife

Object::Object() : _id(g_nextId++) { _slot = ObjectLife::Acquire(_stamp); }
Object::~Object() { ObjectLife::Release(_slot, _stamp); }
void Object::MarkDead() { ObjectLife::Release(_slot, _stamp); }

namespace LayerMask {
int NameToLayer(const std::string& name) {
    auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}
std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string(); }
void SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[layer] = name;
}
int GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}
}  // namespace LayerMask

static_assert(ComponentHooks::AnimatorIKBit == 8, "SceneComponent::hasAnimatorIK reads this bit");

// ---- Transform

// Two header lines (the component's), the walk's line, the world pose's line and the rare line.
static_assert(sizeof(Transform) == 384 && alignof(Transform) == 128, "Transform's lines as laid out in Object.h");
static_assert(sizeof(glm::mat4x3) == 48, "the world pose's line holds the affine rows and the world rotation");

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index];
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& c = _parent->_children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    Scene* s = gameObject()->scene();
    (void)s;
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    _parent->ChildrenChanged();
    _parent->gameObject()->TouchTree();
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->childCount());
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(const std::string& childName) const {
    for (Transform* c : _children) {
        if (c->gameObject()->name == childName) return c;
        if (Transform* t = c->FindDeep(childName)) return t;
    }
    return nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::MarkDirty() {
    ++s_changeStamp;
    MarkStale();
}

void Transform::MarkStale() {
    ++_changeCount;
    // Listed before the early return: a watched transform is clean or listed, so a dirty one is listed already
    // unless this is its own change since it was last taken.
    if ((_flags & WatchedFlag) && _changedIndex < 0) List();
    // A clean transform always has clean ancestors, so a dirty one has dirty descendants already.
    if (_dirty) return;
    _dirty = true;
    MarkChildren();
}

void Transform::MarkChildren() {
    uint64_t visit = _cleanChildren;
    Transform* const* children = _childList;
    uint64_t watched = 0;
    // Only the children read since they were last marked, and the watched ones, in the order of the list.
    while (visit) {
        const int i = __builtin_ctzll(visit);
        const uint64_t bit = visit & (~visit + 1);
        visit &= visit - 1;
        Transform* c = children[i];
        c->MarkStale();
        if (c->_flags & WatchedFlag) watched |= bit;
    }
    _cleanChildren = watched;
    if (_flags & ManyChildrenFlag)
        for (size_t i = MaskedChildren; i < _children.size(); ++i) _children[i]->MarkStale();
}

namespace {
uint8_t SiblingIndex(size_t i) { return static_cast<uint8_t>(std::min<size_t>(i, 255)); }
}  // namespace

void Transform::ChildrenChanged() {
    const size_t n = _children.size();
    for (size_t i = 0; i < n; ++i) _children[i]->_siblingIndex = SiblingIndex(i);
    _cleanChildren = n >= MaskedChildren ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    _childList = _children.data();
    _flags = static_cast<uint8_t>((_flags & ~ManyChildrenFlag) | (n > MaskedChildren ? ManyChildrenFlag : 0));
}

void Transform::ChildAppended(bool mayBeClean) {
    const size_t i = _children.size() - 1;
    _children[i]->_siblingIndex = SiblingIndex(i);
    if (mayBeClean && i < MaskedChildren) _cleanChildren |= uint64_t{1} << i;
    _childList = _children.data();
    if (i >= MaskedChildren) _flags |= ManyChildrenFlag;
}

void Transform::List() {
    _changedIndex = static_cast<int32_t>(s_changed.size());
    s_changed.push_back(this);
}

void Transform::Delist() {
    if (_changedIndex < 0) return;
    Transform* last = s_changed.back();
    s_changed[static_cast<size_t>(_changedIndex)] = last;
    last->_changedIndex = _changedIndex;
    s_changed.pop_back();
    _changedIndex = -1;
}

void Transform::Watch() {
    if (_watchers++ == 0) {
        _flags |= WatchedFlag;
        if (_changedIndex < 0) List();
    }
    if (_parent && _siblingIndex < MaskedChildren) _parent->_cleanChildren |= uint64_t{1} << _siblingIndex;
}

void Transform::Unwatch() {
    if (_watchers == 0) return;
    if (--_watchers == 0) {
        _flags &= static_cast<uint8_t>(~WatchedFlag);
        Delist();
    }
}

Transform::~Transform() { Delist(); }

const std::vector<Transform*>& Transform::TakeChanged() {
    s_taken.swap(s_changed);
    s_changed.clear();
    for (Transform* t : s_taken) {
        t->_changedIndex = -1;
        t->RefreshWorld();
    }
    return s_taken;
}

namespace {
// out = a * b for an affine a kept as its three rows, column by column as the full product sums them:
// a0 * b[c][0] + a1 * b[c][1] + a2 * b[c][2] + a3 * b[c][3], left to right.
void AffineProduct(const glm::mat4x3& a, const glm::mat4& b, glm::mat4x3& out) {
#if defined(__SSE2__)
    // Four lanes at a time; the fourth lane of each column is never used. Columns 0..2 are read and written 16
    // bytes at a time (the extra float is the next column's, written again after), the last one exactly.
    const float* pa = &a[0][0];
    const __m128 a0 = _mm_loadu_ps(pa), a1 = _mm_loadu_ps(pa + 3), a2 = _mm_loadu_ps(pa + 6);
    const __m128 a3 = _mm_setr_ps(pa[9], pa[10], pa[11], 0.0f);
    __m128 r[4];
    for (int c = 0; c < 4; ++c) {
        const __m128 bc = _mm_loadu_ps(&b[c][0]);
        const __m128 s0 = _mm_mul_ps(a0, _mm_shuffle_ps(bc, bc, 0x00));
        const __m128 s1 = _mm_mul_ps(a1, _mm_shuffle_ps(bc, bc, 0x55));
        const __m128 s2 = _mm_mul_ps(a2, _mm_shuffle_ps(bc, bc, 0xAA));
        const __m128 s3 = _mm_mul_ps(a3, _mm_shuffle_ps(bc, bc, 0xFF));
        r[c] = _mm_add_ps(_mm_add_ps(_mm_add_ps(s0, s1), s2), s3);
    }
    float* po = &out[0][0];
    _mm_storeu_ps(po, r[0]);
    _mm_storeu_ps(po + 3, r[1]);
    _mm_storeu_ps(po + 6, r[2]);
    _mm_storel_pi(reinterpret_cast<__m64*>(po + 9), r[3]);
    _mm_store_ss(po + 11, _mm_movehl_ps(r[3], r[3]));
#else
    for (int c = 0; c < 4; ++c) out[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2] + a[3] * b[c][3];
#endif
}
}  // namespace

void Transform::RefreshWorld() const {
    if (!_dirty) return;
    // A scale of one is read from the flag, not the rare line: the same value, so the same product.
    const Matrix4x4 local =
        Matrix4x4::TRS(_localPosition, _localRotation, (_flags & ScaledFlag) ? _localScale : Vector3::one());
    if (Transform* p = _parent) {
        p->RefreshWorld();
        // The affine rows of the product of full matrices depend only on the parent's affine rows: these are
        // those rows, each summed in the full product's order (so the same bits).
        AffineProduct(p->_world, local.m, _world);
        _worldRotation = (p->_worldRotation * _localRotation).normalized();
        // Clean now: the parent's next change must reach it.
        if (_siblingIndex < MaskedChildren) p->_cleanChildren |= uint64_t{1} << _siblingIndex;
    } else {
        _world = glm::mat4x3(local.m);
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return Matrix4x4(glm::mat4(_world));
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    _localRotation = r.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    const bool one = s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
    _flags = static_cast<uint8_t>((_flags & ~ScaledFlag) | (one ? 0 : ScaledFlag));
    HierarchyStamp::Bump();
    MarkDirty();
}

Vector3 Transform::position() const {
    RefreshWorld();
    return {_world[3][0], _world[3][1], _world[3][2]};
}
Quaternion Transform::rotation() const {
    RefreshWorld();
    return _worldRotation;
}
Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(Quaternion r) {
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * r : r).normalized();
    MarkDirty();
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(Vector3 eulers, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulers);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}
void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

namespace {
// Transforms come from blocks of consecutive slots, the lowest free slot of the earliest block with room first:
// a rig built in one go lies in memory in the order it was built (its hierarchy order), so a walk over it reads
// ascending lines, which the CPU fetches ahead, rather than lines scattered among its objects' other parts.
// Blocks are kept for the process (a level's transforms reuse the last level's slots).
class TransformSlots {
public:
    static constexpr size_t Slot = sizeof(Transform);
    static constexpr size_t PerBlock = 64;

    void* Take() {
        std::lock_guard<std::mutex> hold(_lock);
        while (_firstWithRoom < _blocks.size() && !_blocks[_firstWithRoom].free) ++_firstWithRoom;
        if (_firstWithRoom == _blocks.size()) {
            auto* base = static_cast<std::byte*>(::operator new(Slot * PerBlock, std::align_val_t{alignof(Transform)}));
            _blocks.push_back({base, ~uint64_t{0}});
            Poison(base, Slot * PerBlock);
        }
        Block& b = _blocks[_firstWithRoom];
        const int i = __builtin_ctzll(b.free);
        b.free &= b.free - 1;
        std::byte* p = b.base + static_cast<size_t>(i) * Slot;
        Unpoison(p, Slot);
        return p;
    }

    void Give(void* p) {
        std::lock_guard<std::mutex> hold(_lock);
        auto* at = static_cast<std::byte*>(p);
        for (size_t k = 0; k < _blocks.size(); ++k) {
            Block& b = _blocks[k];
            if (at < b.base || at >= b.base + Slot * PerBlock) continue;
            b.free |= uint64_t{1} << ((at - b.base) / Slot);
            Poison(at, Slot);
            _firstWithRoom = std::min(_firstWithRoom, k);
            return;
        }
    }

private:
    struct Block {
        std::byte* base;
        uint64_t free;  // bit i: slot i is free
    };
#if defined(__SANITIZE_ADDRESS__)
    // A freed slot reads as freed memory to the address checker, as a freed heap block would.
    static void Poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
    static void Unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
    static void Poison(void*, size_t) {}
    static void Unpoison(void*, size_t) {}
#endif
    std::mutex _lock;
    std::vector<Block> _blocks;
    size_t _firstWithRoom = 0;
};

TransformSlots& Slots() {
    static TransformSlots* slots = new TransformSlots;  // never destroyed: transforms may outlive static teardown
    return *slots;
}
}  // namespace

void* Transform::operator new(std::size_t size) {
    (void)size;
    return Slots().Take();
}
void* Transform::operator new(std::size_t size, std::align_val_t) { return operator new(size); }
void Transform::operator delete(void* p) noexcept { if (p) Slots().Give(p); }
void Transform::operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }

// ---- SceneComponent

SceneComponent::SceneComponent() = default;
// Routines still on its list (stopped, not collected yet) forget it: their collection must not reach back here.
SceneComponent::~SceneComponent() {
    for (RoutineState* st = _routines; st;) {
        RoutineState* next = st->ownerNext;
        st->ownerRaw = nullptr;
        st->ownerPrev = st->ownerNext = nullptr;
        st = next;
    }
}

const std::string& SceneComponent::tag() const { return _owner->tag; }
bool SceneComponent::CompareTag(const std::string& t) const { return _owner && _owner->tag == t; }

void SceneComponent::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    auto& e = EngineImpl::Get();
    if (_destroyed || !_awoken) return;
    if (value) {
        if (_owner->activeInHierarchy()) e.EnableHooks(this);
    } else {
        e.DisableHooks(this);
    }
}

void SceneComponent::MarkDeadFromEngine() { MarkDead(); }

RoutineHandle SceneComponent::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
void SceneComponent::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }
void SceneComponent::StopAllRoutines() { RoutineScheduler::StopAll(this); }

// ---- SceneObject

SceneObject::SceneObject() = default;
// Last added first, so the transform (always the first) outlives every component whose destructor still
// reaches it (physics stops following it there).
SceneObject::~SceneObject() {
    while (!_components.empty()) _components.pop_back();
}
void SceneObject::MarkDeadFromEngine() { MarkDead(); }

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    auto& e = EngineImpl::Get();
    auto obj = std::make_unique<SceneObject>();
    SceneObject* raw = obj.get();
    raw->name = name;
    auto t = std::make_unique<Transform>();
    raw->_transform = t.get();
    t->_owner = raw;
    t->_transform = t.get();
    t->_awoken = true;
    t->_hookMask = 0;
    raw->_components.push_back(std::move(t));
    e.objects.emplace(raw, std::move(obj));
    if (parent) {
        raw->_scene = parent->gameObject()->_scene;
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
        parent->ChildAppended(false);  // born stale: no bit until it is refreshed
        parent->gameObject()->TouchTree();
        raw->layer = parent->gameObject()->layer;
        raw->_activeInHierarchy = parent->gameObject()->_activeInHierarchy;
    } else {
        raw->_scene = e.SceneForNewObject();
        raw->_scene->_roots.push_back(raw);
    }
    return raw;
}

void SceneObject::Attach(std::unique_ptr<SceneComponent> component) {
    SceneComponent* c = component.get();
    c->_owner = this;
    c->_transform = _transform;
    c->name = name;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    TouchTree();
    EngineImpl::Get().OnAttached(c);
}

void SceneObject::TouchTree() {
    const uint64_t v = ++s_treeClock;
    for (SceneObject* o = this; o; o = o->ParentObject()) o->_treeVersion = v;
}

SceneObject* SceneObject::ParentObject() const {
    Transform* p = _transform->parent();
    return p ? p->gameObject() : nullptr;
}

void SceneObject::RefreshActiveInHierarchy() {
    const SceneObject* parent = ParentObject();
    const bool now = _activeSelf && (!parent || parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return;  // what lies below was already derived from this value
    _activeInHierarchy = now;
    for (Transform* c : _transform->_children) c->gameObject()->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    bool wasActive = activeInHierarchy();
    _activeSelf = value;
    RefreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    EngineImpl::Get().PropagateActive(this, nowActive);
}

void SceneObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* c : _transform->children()) c->gameObject()->SetLayerRecursively(newLayer);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent a transform under its own child", gameObject());
        return;
    }
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    HierarchyStamp::Bump();
    SceneObject* o = gameObject();
    bool wasActive = o->activeInHierarchy();
    auto& e = EngineImpl::Get();
    e.Detach(o);
    if (newParent) {
        _parent = newParent;
        newParent->_children.push_back(this);
        newParent->ChildAppended(true);  // it may be watched
        newParent->gameObject()->TouchTree();
        ++SceneObject::s_parentStamp;
        Scene* s = newParent->gameObject()->_scene;
        std::function<void(SceneObject*)> setScene = [&](SceneObject* x) {
            x->_scene = s;
            for (Transform* c : x->_transform->_children) setScene(c->gameObject());
        };
        setScene(o);
    } else {
        _parent = nullptr;
        if (!o->_scene) o->_scene = e.SceneForNewObject();
        o->_scene->_roots.push_back(o);
    }
    o->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        _dirty = false;
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    } else {
        _dirty = false;
        MarkDirty();
    }
    bool nowActive = o->activeInHierarchy();
    if (wasActive != nowActive) e.PropagateActive(o, nowActive);
}

// ---- free functions

void Destroy(SceneObject* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    auto& e = EngineImpl::Get();
    if (delaySeconds > 0) {
        e.delayedDestroys.emplace_back(Time::timeAsDouble() + delaySeconds, Ref<SceneObject>(object));
        return;
    }
    if (object->_destroyQueue) return;
    object->_destroyQueue = true;
    e.destroyQueue.emplace_back(object);
}

void Destroy(SceneComponent* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A transform cannot be destroyed on its own", component->gameObject());
        return;
    }
    EngineImpl::Get().componentDestroyQueue.emplace_back(component);
}

void DestroyImmediate(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    auto& e = EngineImpl::Get();
    e.DestroyObjectNow(object);
    e.graveyard.clear();
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    auto& e = EngineImpl::Get();
    SceneObject* root = object->transform()->root()->gameObject();
    Scene* persistent = e.PersistentScene();
    if (root->_scene == persistent) return;
    e.Detach(root);
    std::function<void(SceneObject*)> setScene = [&](SceneObject* x) {
        x->_scene = persistent;
        for (Transform* c : x->transform()->children()) setScene(c->gameObject());
    };
    setScene(root);
    persistent->_roots.push_back(root);
}

namespace {
bool VisitTree(SceneObject* o, SceneObjectVisitor visit, void* context) {
    if (visit(o, context)) return true;
    for (Transform* c : o->transform()->children())
        if (VisitTree(c->gameObject(), visit, context)) return true;
    return false;
}
bool VisitActiveTree(SceneObject* o, SceneObjectVisitor visit, void* context) {
    if (!o->activeSelf()) return false;
    if (visit(o, context)) return true;
    for (Transform* c : o->transform()->children())
        if (VisitActiveTree(c->gameObject(), visit, context)) return true;
    return false;
}
}  // namespace

void VisitSceneObjects(SceneObjectVisitor visit, void* context) {
    for (auto& s : EngineImpl::Get().scenes)
        for (SceneObject* r : s->GetRootGameObjects())
            if (VisitTree(r, visit, context)) return;
}

void VisitActiveSceneObjects(SceneObjectVisitor visit, void* context) {
    for (auto& s : EngineImpl::Get().scenes)
        for (SceneObject* r : s->GetRootGameObjects())
            if (VisitActiveTree(r, visit, context)) return;
}

std::vector<SceneObject*> AllSceneObjects() {
    std::vector<SceneObject*> out;
    auto& e = EngineImpl::Get();
    out.reserve(e.objects.size());
    ForEachSceneObject([&](SceneObject* o) {
        out.push_back(o);
        return false;
    });
    return out;
}

namespace {
// The first active object in hierarchy order that `match` accepts, walked in place (no list is made: labels
// and effects look the camera up as they spawn).
template <class F>
SceneObject* FirstActive(const F& match) {
    SceneObject* found = nullptr;
    ForEachActiveSceneObject([&](SceneObject* o) {
        if (!match(o)) return false;
        found = o;
        return true;
    });
    return found;
}
}  // namespace

SceneObject* FindObjectByName(const std::string& name) {
    return FirstActive([&](SceneObject* o) { return o->name == name; });
}

SceneObject* FindWithTag(const std::string& tag) {
    return FirstActive([&](SceneObject* o) { return o->tag == tag; });
}

std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    ForEachActiveSceneObject([&](SceneObject* o) {
        if (o->tag == tag) out.push_back(o);
        return false;
    });
    return out;
}

namespace {
uint64_t s_hierarchyStamp = 0;
}  // namespace

uint64_t HierarchyStamp::Current() { return s_hierarchyStamp; }
void HierarchyStamp::Bump() { ++s_hierarchyStamp; }
