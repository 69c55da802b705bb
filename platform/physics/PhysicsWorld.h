#pragma once
// Internal to the physics .cpp files: the world system and the Bullet-side records behind the components.
// Only platform/Physics*.cpp, Rigidbody.cpp and PhysicsWorld.cpp include this header.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

enum : int { kOwnerCollider = 1, kOwnerBody = 2 };

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyBackend;

struct ColliderBackend {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh storage the Bullet mesh shape points into.
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    uint64_t meshVersion = ~0ull;
    // Its own world object when it has no body or is a trigger; null while it is a child of a body compound.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    bool objectKinematic = false;
    BodyBackend* body = nullptr;  // the attached body (also for triggers)
    int childIndex = -1;
    // Last synced shape and pose.
    std::vector<float> signature;
    Vector3 pos;
    Quaternion rot;
    bool trigger = false;
    uint64_t queryMark = 0;
    // Its own transform, which the sync follows (kept here, the sync's walks skip a hop through the object).
    Transform* transform = nullptr;
    // What the last visit saw, so an untouched collider is skipped: its transform's change count, its shape
    // fields and scale, and the parent chain and trigger flag its attachment was resolved with.
    uint64_t syncedCount = ~0ull;
    std::array<float, 8> syncedFields{};
    Vector3 syncedScale;
    std::vector<Transform*> chain;
    bool resolvedTrigger = false;
    bool attachmentResolved = false;  // body and chain were set by a resolve pass
    bool queued = false;              // on the world's list of colliders the next pass visits
    bool fieldsDirty = false;         // a shape field or the scale changed since the last visit
};

// What a pass reads of a body whose transform changed (its change count, the pose last taken, the centre of
// mass, the flags and the Bullet body) fills the record's first cache line; the changed-transform pass hands
// the transform over, so the line is all it reads of the record.
struct alignas(64) BodyBackend {
    std::unique_ptr<btRigidBody> body;
    uint64_t syncedCount = ~0ull;  // the transform's change count when pos and rot were taken
    // Transform pose at the last sync or write-back.
    Vector3 pos;
    Quaternion rot;
    Vector3 com;  // centre of mass in the body's unscaled local frame
    bool inWorld = false;
    bool worldKinematic = false;
    bool structureDirty = true;
    bool kindDirty = false;  // mass, kinematic or CCD changed: switched in place, the shape kept
    bool posesDirty = false;  // children moved against the body, shapes unchanged: refitted in place
    bool childrenDirty = false;  // a child's fields or scale changed, or a child moved on its own transform
    bool queued = false;         // on the world's list of bodies the next pass visits
    // Its own transform, which the sync follows (kept here, the sync's walks skip a hop through the object).
    Transform* transform = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children;
    std::vector<Collider*> previousChildren;  // the list before the last resolve
    std::vector<std::vector<float>> childKeys;  // relative pose and shape of each child at the last build
    Vector3 syncedScale;         // the transform's world scale when the children were last checked
    Vector3 preStepVelocity;  // for the relative velocity of new contacts
    // The drags and step the body's damping was last worked out for.
    float dampingDrag = -1, dampingAngularDrag = -1, dampingDt = -1;
};

struct JointBackend {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyBackend* a = nullptr;
    BodyBackend* b = nullptr;
    bool dirty = true;
    bool inWorld = false;  // the constraint is kept while its bodies follow their transforms, out of the world
    bool warmed = false;   // added and taken out once, so the bodies' lists had room for it
    bool queued = false;   // on the world's list of joints the next joint pass visits
    uint64_t serial = 0;   // the order joints came in, which the solver sees them in
    // Looked up once: the joint's kind, and its own body until bodies are added or removed.
    CharacterJoint* character = nullptr;
    HingeJoint* hinge = nullptr;
    Rigidbody* own = nullptr;
};

// What sits on one transform the sync follows.
struct Watched {
    const Transform* transform = nullptr;  // null: an empty slot
    BodyBackend* body = nullptr;
    std::unique_ptr<std::vector<Collider*>> colliders;  // every collider on the transform
    // A move of the transform concerns one of its colliders on its own: a free one, or a body's child on a
    // transform other than its body's (a child on its body's own transform moves with the body).
    bool moving = false;
};

// Watched records by transform. Every pass looks up each changed transform, so the table is open-addressed
// (linear probes, kept at most half full): one slot read finds most, where a node map chased two or three
// pointers to memory nothing else touches. Records move when the table grows or loses an entry.
class WatchTable {
public:
    Watched* Find(const Transform* t) {
        return const_cast<Watched*>(static_cast<const WatchTable*>(this)->Find(t));
    }
    const Watched* Find(const Transform* t) const {
        if (_slots.empty()) return nullptr;
        for (size_t i = Home(t);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].transform == t) return &_slots[i];
            if (!_slots[i].transform) return nullptr;
        }
    }
    Watched& Insert(const Transform* t) {
        if (Watched* w = Find(t)) return *w;
        if ((_count + 1) * 2 > _slots.size()) Grow();
        ++_count;
        size_t i = Home(t);
        while (_slots[i].transform) i = (i + 1) & (_slots.size() - 1);
        _slots[i].transform = t;
        return _slots[i];
    }
    void Erase(const Transform* t) {
        Watched* w = Find(t);
        if (!w) return;
        --_count;
        // Later records of the run move back over the hole, so that no search stops short of them.
        const size_t mask = _slots.size() - 1;
        size_t hole = static_cast<size_t>(w - _slots.data());
        _slots[hole] = Watched{};
        for (size_t i = (hole + 1) & mask; _slots[i].transform; i = (i + 1) & mask) {
            const size_t home = Home(_slots[i].transform);
            // Movable when its home is not in the cyclic range (hole, i].
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                _slots[hole] = std::move(_slots[i]);
                _slots[i] = Watched{};
                hole = i;
            }
        }
    }
    template <class F>
    void ForEach(F&& f) {
        for (Watched& w : _slots)
            if (w.transform) f(w);
    }
    void Clear() {
        _slots.clear();
        _count = 0;
        _shift = 64;
    }

private:
    // The top bits of a multiplicative hash: as many as the table has slots.
    size_t Home(const Transform* t) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> _shift);
    }
    void Grow() {
        std::vector<Watched> old = std::move(_slots);
        _slots.clear();
        _slots.resize(std::max<size_t>(64, old.size() * 2));
        _shift = 64;
        for (size_t n = _slots.size(); n > 1; n >>= 1) --_shift;
        for (Watched& w : old) {
            if (!w.transform) continue;
            size_t i = Home(w.transform);
            while (_slots[i].transform) i = (i + 1) & (_slots.size() - 1);
            _slots[i] = std::move(w);
        }
    }
    std::vector<Watched> _slots;
    size_t _count = 0;
    int _shift = 64;
};

struct PairKey {
    Collider* a;
    Collider* b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // from a's side
    Vector3 impulse;                     // on a
};

struct PairRecord {
    PairKey key;
    PairState state;
    bool gone = false;  // a collider of the pair left the world since the pair was collected
};

// The touching pairs of one step, sorted by key. Records past `size` keep their storage for the next step.
struct PairList {
    std::vector<PairRecord> records;
    size_t size = 0;
    PairRecord& Next() {
        if (size == records.size()) records.emplace_back();
        return records[size++];
    }
    void Clear() { size = 0; }
};

// One contact point as the step left it, before the points are grouped into pairs.
struct ContactEntry {
    PairKey key;
    uint32_t order;
    bool trigger;
    ContactPoint point;
    float appliedImpulse;
};

// A query's record of one collider hit: the nearest point on it (meshes report every triangle).
struct RawHit {
    Collider* collider;
    btVector3 point;
    btVector3 normal;
    float distance;
};

class PhysicsWorld : public EngineSystem {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* IfExists();

    void AddCollider(Collider* c);
    // Switched off (`park`), the collider keeps its record, shape and world object out of the world for when it
    // is switched on again; removed for good, they go.
    void RemoveCollider(Collider* c, bool park = false);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void BodyFlagsChanged(Rigidbody* rb);
    // A collider's shape field or trigger flag, or a joint's connected body, was written with a new value.
    void ColliderChanged(Collider* c);
    void JointChanged(Joint* j);
    void ForgetCollider(Collider* c);  // drops ignore pairs on destroy

    // Brings the Bullet world in line with the transforms; cheap when nothing moved.
    void Sync();
    void MarkStructureDirty() { _structureDirty = true; }

    void OnPhysicsStep(float dt) override;
    void OnAfterPhysics() override;
    void OnShutdown() override;
    void OnSceneLoaded() override;
    int Order() const override { return -100; }

    // Shared with the queries.
    btDiscreteDynamicsWorld* world() { return _world.get(); }
    Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const;
    bool Collides(int layerA, int layerB) const { return (_layerMatrix[layerA & 31] >> (layerB & 31)) & 1u; }
    void SetLayerCollision(int a, int b, bool collide);
    bool IsPairIgnored(Collider* a, Collider* b) const;
    void SetPairIgnored(Collider* a, Collider* b, bool ignore);
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    uint64_t NextQueryMark() { return ++_queryMark; }
    const std::vector<Collider*>& colliders() const { return _colliders; }
    BodyBackend* BodyFor(const Rigidbody* rb) const { return rb ? rb->_backend : nullptr; }
    // The collider's body as the last resolve found it, when nothing it depends on changed since (no body or
    // collider added or removed, the same parent chain, the body still active); false means look it up.
    bool CachedAttachment(const Collider* c, Rigidbody*& rb) const;

    // Scratch for queries.
    std::vector<RaycastHit> scratchHits;
    std::vector<RaycastHit> scratchHits2;
    std::vector<RawHit> scratchRawHits;
    std::vector<Collider*> scratchColliders;
    std::vector<float> _signatureScratch;

private:
    PhysicsWorld();
    void Create();
    void Destroy();
    void ResolveAttachments();
    bool ChainsChanged(const std::vector<Transform*>& changed) const;
    void SyncCollider(Collider* c, bool resolved);
    void RebuildBody(BodyBackend* b);
    bool RefitBody(BodyBackend* b);
    void ApplyBodyKind(BodyBackend* b);
    void SwitchBodyKind(BodyBackend* b);
    void MakeObjectRoom();
    void PlaceJoint(JointBackend* jb);
    void SyncBody(BodyBackend* b, bool resolved) { SyncBody(b, b->transform, resolved); }
    void SyncBody(BodyBackend* b, Transform* t, bool resolved);  // t: the body's own transform
    void SyncJoint(JointBackend* j, bool resolved);
    void SyncJoints(bool resolved);
    void QueueBody(BodyBackend* b);
    void QueueCollider(Collider* c);
    void MarkJointDirty(JointBackend* jb);
    void VisitChanged(const std::vector<Transform*>& changed, bool reshaped);
    void PlaceBodyInWorld(BodyBackend* b);
    void Watch(Transform* t, BodyBackend* body, Collider* collider);
    void Unwatch(Transform*& t, BodyBackend* body, Collider* collider, bool keepEntry = false);
    ColliderBackend* NewColliderBackend();
    void KeepColliderBackend(ColliderBackend* cb);
    void DropParked(Collider* c);
    void CollectContacts();
    void RefreshStepLists();
    void ApplyHingeSprings();
    void ApplyProjection();
    void ApplyLimitFriction(float dt);
    void ApplySleepDelays(float dt);
    // The share of a jointed pair's relative spin a held cone-twist limit takes per step of this length.
    static constexpr float kLimitFrictionPerStep = 0.3f;
    static constexpr float kLimitFrictionStep = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btSphereShape> _placeholder;

    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<Joint*> _joints;
    // What the step walks: the bodies that are not kinematic and the joints whose constraint is in the world, in
    // the order of the lists above (RefreshStepLists).
    std::vector<BodyBackend*> _movingBodies;
    std::vector<JointBackend*> _solvedJoints;
    bool _stepListsStale = true;
    // What sits on each transform the sync follows: a pass visits only the transforms listed as changed since
    // the last pass (Transform::TakeChanged) and what the queues below name, instead of every body and collider.
    WatchTable _watched;
    // Colliders switched off and on again (a parked grenade thrown, a pickup shown) take what the last removed
    // ones left: a backend with its lists' room, so entering the world allocates nothing.
    static constexpr size_t kSpares = 64;
    std::vector<ColliderBackend*> _spareColliders;
    size_t _parkedColliders = 0;  // switched off, keeping their records
    uint32_t _layerMatrix[32];
    // Every ragdoll ignores its own pairs, so a crowd holds thousands: hashed, not a tree of pointer chases.
    struct IgnoredHash {
        size_t operator()(const std::pair<Collider*, Collider*>& p) const {
            uint64_t h = reinterpret_cast<uintptr_t>(p.first) * 0x9E3779B97F4A7C15ull;
            h ^= reinterpret_cast<uintptr_t>(p.second) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    std::unordered_set<std::pair<Collider*, Collider*>, IgnoredHash> _ignored;
    PairList _pairs, _previousPairs;
    std::vector<ContactEntry> _contactScratch;
    // Scratch of a body's build.
    std::vector<Vector3> _buildPos;
    std::vector<Quaternion> _buildRot;
    std::vector<float> _buildWeight;
    std::vector<float> _buildSig;
    std::vector<btTypedConstraint*> _warming;  // in the world for the pass that built them only
    size_t _objectRoom = 0;                    // world objects the island search has room for
    struct PairEvent {
        PairRecord* record;
        int phase;
    };
    std::vector<PairEvent> _events;
    // What the next pass visits besides the changed transforms: bodies, colliders and joints whose fields, flags
    // or placement changed. A resolve pass (after an add, a remove or a new parent chain) visits everything.
    std::vector<BodyBackend*> _queuedBodies;
    std::vector<Collider*> _queuedColliders;
    std::vector<JointBackend*> _queuedJoints, _jointScratch;
    bool _attachmentsStale = false;  // a trigger flag changed: the attachments are resolved again
    bool _structureDirty = true;
    bool _stepPass = false;  // the pass of a step, which also places the joints
    uint64_t _syncedStamp = ~0ull;
    uint64_t _syncedHierarchy = ~0ull;
    uint64_t _nextJointSerial = 0;
    int _syncedFrame = -1;
    uint64_t _queryMark = 0;
    bool _created = false;
};
