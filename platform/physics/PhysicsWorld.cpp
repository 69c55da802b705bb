#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/core/HierarchyStamp.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsMemory.h"
#include "platform/core/Time.h"

namespace {

PhysicsWorld* s_world = nullptr;
// Before any Bullet object exists: a block must go back to the allocator that gave it.
const bool s_memoryInstalled = (PhysicsMemory::Install(), true);

bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-12f; }
// Against the lengths: a unit quaternion's dot with itself may round to just under one, which read as a turn
// (and a resting body "moved by hand" was woken every few steps, so it never fell asleep).
bool Near(Quaternion a, Quaternion b) {
    float d = Quaternion::Dot(a, b);
    return d * d > (1.0f - 2e-7f) * (Quaternion::Dot(a, a) * Quaternion::Dot(b, b));
}
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The collider's centre offset in its own space (meshes have none).
Vector3 ShapeCenter(const Collider* c) {
    switch (c->kind()) {
    case Collider::Kind::Box: return static_cast<const BoxCollider*>(c)->center;
    case Collider::Kind::Sphere: return static_cast<const SphereCollider*>(c)->center;
    case Collider::Kind::Capsule: return static_cast<const CapsuleCollider*>(c)->center;
    case Collider::Kind::Mesh: break;
    }
    return {};
}

// The collider's transform as its record keeps it (the same as c->transform() while it is registered).
Transform* Own(const Collider* c) {
    const ColliderBackend* cb = c->Backend();
    return cb && cb->transform ? cb->transform : c->transform();
}

// World pose of the collider's shape: its transform plus the centre offset.
void ShapePose(const Collider* c, Vector3& pos, Quaternion& rot) {
    Transform* t = Own(c);
    pos = t->TransformPoint(ShapeCenter(c));
    rot = t->rotation();
}

// A child's pose in its body's frame, appended to the lists; its weight in the body's centre of mass is the
// volume of its box.
float PlaceChild(const Collider* c, const btCollisionShape* shape, Vector3 bodyPos, Quaternion bodyInv,
                 std::vector<Vector3>& relPos, std::vector<Quaternion>& relRot) {
    Vector3 p;
    Quaternion r;
    ShapePose(c, p, r);
    relPos.push_back(bodyInv * (p - bodyPos));
    relRot.push_back(bodyInv * r);
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    return std::max(1e-6f, e.x() * e.y() * e.z());
}

// A lone child collides as itself, at the centre of mass: turned, only a sphere still can.
bool CollidesAlone(const btCollisionShape* shape, Quaternion relRot) {
    return Near(relRot, Quaternion::identity()) || shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// Shape parameters after scale; a change means the Bullet shape must be rebuilt.
void ShapeSignature(const Collider* c, std::vector<float>& sig) {
    sig.clear();
    Vector3 s = Abs(Own(c)->lossyScale());
    sig.push_back(static_cast<float>(c->kind()));
    switch (c->kind()) {
    case Collider::Kind::Box: {
        Vector3 h = Abs(Vector3::Scale(static_cast<const BoxCollider*>(c)->size, s)) * 0.5f;
        sig.insert(sig.end(), {h.x, h.y, h.z});
        break;
    }
    case Collider::Kind::Sphere:
        sig.push_back(std::fabs(static_cast<const SphereCollider*>(c)->radius) * std::max({s.x, s.y, s.z}));
        break;
    case Collider::Kind::Capsule: {
        auto* k = static_cast<const CapsuleCollider*>(c);
        int d = Mathf::Clamp(k->direction, 0, 2);
        float r = std::fabs(k->radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        float h = std::fabs(k->height) * s[d];
        sig.insert(sig.end(), {static_cast<float>(d), r, std::max(0.0f, h - 2 * r)});
        break;
    }
    case Collider::Kind::Mesh: sig.insert(sig.end(), {s.x, s.y, s.z}); break;
    }
}

void BuildShape(ColliderBackend* cb, const std::vector<float>& sig) {
    const Collider* c = cb->collider;
    cb->shape.reset();
    cb->meshArray.reset();
    switch (c->kind()) {
    case Collider::Kind::Box: {
        btVector3 half(std::max(sig[1], 1e-4f), std::max(sig[2], 1e-4f), std::max(sig[3], 1e-4f));
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
        cb->shape = std::move(box);
        break;
    }
    case Collider::Kind::Sphere: cb->shape = std::make_unique<btSphereShape>(std::max(sig[1], 1e-4f)); break;
    case Collider::Kind::Capsule: {
        float r = std::max(sig[2], 1e-4f), h = sig[3];
        int d = static_cast<int>(sig[1]);
        if (d == 0) cb->shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (d == 2) cb->shape = std::make_unique<btCapsuleShapeZ>(r, h);
        else cb->shape = std::make_unique<btCapsuleShape>(r, h);
        break;
    }
    case Collider::Kind::Mesh: {
        auto* m = static_cast<const MeshCollider*>(c);
        Vector3 s(sig[1], sig[2], sig[3]);
        Vector3 ls = c->transform()->lossyScale();
        cb->meshVerts.clear();
        for (Vector3 v : m->vertices()) {
            Vector3 w = Vector3::Scale(v, ls);
            cb->meshVerts.insert(cb->meshVerts.end(), {w.x, w.y, w.z});
        }
        cb->meshIndices.clear();
        const auto& tris = m->triangles();
        int nv = static_cast<int>(m->vertices().size());
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            if (tris[i] >= 0 && tris[i] < nv && tris[i + 1] >= 0 && tris[i + 1] < nv && tris[i + 2] >= 0 &&
                tris[i + 2] < nv)
                cb->meshIndices.insert(cb->meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
        cb->meshVersion = m->meshVersion();
        if (cb->meshIndices.empty()) {
            // Nothing to collide with; a speck keeps the object valid.
            cb->shape = std::make_unique<btSphereShape>(1e-4f);
            break;
        }
        btIndexedMesh im;
        im.m_numTriangles = static_cast<int>(cb->meshIndices.size() / 3);
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(cb->meshIndices.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = nv;
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(cb->meshVerts.data());
        im.m_vertexStride = 3 * sizeof(btScalar);
        cb->meshArray = std::make_unique<btTriangleIndexVertexArray>();
        cb->meshArray->addIndexedMesh(im, PHY_INTEGER);
        cb->shape = std::make_unique<btBvhTriangleMeshShape>(cb->meshArray.get(), true);
        break;
    }
    }
    cb->shape->setUserPointer(cb);
    cb->signature = sig;
}

bool SignatureChanged(ColliderBackend* cb, const std::vector<float>& sig) {
    if (!cb->shape || sig != cb->signature) return true;
    if (cb->collider->kind() == Collider::Kind::Mesh)
        return static_cast<const MeshCollider*>(cb->collider)->meshVersion() != cb->meshVersion;
    return false;
}

// The collider's own shape fields (not the transform), as a check of a body's children last saw them.
std::array<float, 8> ShapeFields(const Collider* c) {
    std::array<float, 8> f{};
    switch (c->kind()) {
    case Collider::Kind::Box: {
        auto* b = static_cast<const BoxCollider*>(c);
        const Vector3 m = b->center, s = b->size;
        f = {m.x, m.y, m.z, s.x, s.y, s.z, 0, 0};
        break;
    }
    case Collider::Kind::Sphere: {
        auto* sp = static_cast<const SphereCollider*>(c);
        const Vector3 m = sp->center;
        f = {m.x, m.y, m.z, sp->radius, 0, 0, 0, 0};
        break;
    }
    case Collider::Kind::Capsule: {
        auto* k = static_cast<const CapsuleCollider*>(c);
        const Vector3 m = k->center;
        f = {m.x, m.y, m.z, k->radius, k->height, static_cast<float>(k->direction.get()), 0, 0};
        break;
    }
    case Collider::Kind::Mesh: {
        uint64_t v = static_cast<const MeshCollider*>(c)->meshVersion();
        std::memcpy(f.data(), &v, sizeof v);
        break;
    }
    }
    return f;
}

bool SameFields(const std::array<float, 8>& a, const std::array<float, 8>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void NoteSynced(const Collider* c) {
    ColliderBackend* cb = c->Backend();
    cb->syncedCount = cb->transform->changeCount();
    cb->syncedFields = ShapeFields(c);
    cb->syncedScale = cb->transform->lossyScale();
}

// A collider on the body's own transform keeps its place in the body whatever the pose, while its fields (the
// centre among them) and scale stay: comparing poses worked out in world space would only see rounding.
bool RidesBody(const Collider* c, const Transform* bodyTransform) {
    const ColliderBackend* cb = c->Backend();
    if (cb->transform != bodyTransform) return false;
    return SameFields(ShapeFields(c), cb->syncedFields) && Same(cb->transform->lossyScale(), cb->syncedScale);
}

bool SameChain(const ColliderBackend* cb) {
    size_t i = 0;
    for (Transform* t = cb->transform; t; t = t->parent(), ++i)
        if (i >= cb->chain.size() || cb->chain[i] != t) return false;
    return i == cb->chain.size();
}

struct FilterCallback : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return s_world && s_world->PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                                               static_cast<btCollisionObject*>(p1->m_clientObject));
    }
};

void ClearManifolds(btCollisionAlgorithm* algorithm) {
    static btManifoldArray manifolds;  // kept: a pair dropping its points asks for no memory
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// Layer or ignore changes after a pair formed still take effect: the pair is re-checked every step.
// The broadphase pairs objects by their padded boxes; one whose own boxes are apart (a part beside a wall, a body
// passing over a floor's edge) has nothing to find, so the narrowphase is not run and its old points go, as a
// compound does for its children.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax) ||
        (s_world && !s_world->PairAllowed(a, b))) {
        if (pair.m_algorithm) ClearManifolds(pair.m_algorithm);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet keeps the contact manifolds in a list it doubles when full: room is made as objects are added, so that
// a grenade's first touch mid-fight does not grow it.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    void ReserveManifolds(int n) {
        if (m_manifoldsPtr.capacity() < n) m_manifoldsPtr.reserve(n);
    }
};

// Room for every joint in the world's constraint lists, taken as joints are added (at build), so the step's sort
// of the constraints allocates nothing when the dead fall.
//
// A crowd is mostly kinematic bodies (every living soldier's ragdoll parts, moved by the animation), and Bullet's
// step walks every body several times for what only moving bodies need. Here those walks see only the bodies
// the solver moves:
// - a kinematic body is kept off the list of bodies Bullet integrates, damps, sends to sleep and clears the forces
//   of: for a body that never sleeps and takes no force those passes do nothing;
// - no kinematic velocity is worked out from the last step's pose: the sync moves both of a kinematic body's poses
//   together, so what Bullet found was rounding (kinematic bodies keep the zero velocity they were given);
// - boxes are refreshed for the moving bodies only, in the world's order: the sync refreshes a kinematic body's or
//   a collider's box whenever it moves one.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ReserveConstraints(int n) {
        if (m_constraints.capacity() >= n) return;
        m_constraints.reserve(n * 2);
        m_sortedConstraints.reserve(n * 2);
    }

    // Set when a body or constraint goes in or out (a body's kind switches out and in again); the owner clears it.
    bool changed = true;

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        OffMovingList(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        OffMovingList(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        changed = true;
        _movingStale = true;
        _islandsStale = true;
    }
    // Any object in or out may change the world's order. Room is made as objects come (which allocates
    // anyway), not in the step after a death.
    void ReserveObjects(int n) {
        if (m_collisionObjects.capacity() < n) m_collisionObjects.reserve(n);
        if (_islandObjects.capacity() < n) _islandObjects.reserve(n);
        if (_moving.capacity() < static_cast<size_t>(n)) _moving.reserve(static_cast<size_t>(n));
    }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        _movingStale = true;
        _islandsStale = true;
        const int objects = m_collisionObjects.size();
        if (_moving.capacity() < static_cast<size_t>(objects)) _moving.reserve(static_cast<size_t>(objects) * 2);
        if (_islandObjects.capacity() < objects) _islandObjects.reserve(objects * 2);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        _movingStale = true;
        _islandsStale = true;
    }

    // Bullet's island search and its island build walk the world's whole object list, yet only the bodies the
    // solver moves take part: a static collider or a kinematic body (every part of a living soldier's ragdoll)
    // is read only to be passed over, a cache line each per step. For those two passes the world's list is
    // exchanged for the list of the bodies that take part, in the world's order, so that the islands, their
    // numbering and the order the solver meets bodies in come out exactly as from the whole list.
    void calculateSimulationIslands() override {
        if (_islandsStale) RefreshIslandObjects();
        ExchangeObjectLists();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        ExchangeObjectLists();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        ExchangeObjectLists();
        btDiscreteDynamicsWorld::solveConstraints(info);
        ExchangeObjectLists();
    }
    void addConstraint(btTypedConstraint* c, bool disableCollisions) override {
        btDiscreteDynamicsWorld::addConstraint(c, disableCollisions);
        changed = true;
    }
    void removeConstraint(btTypedConstraint* c) override {
        btDiscreteDynamicsWorld::removeConstraint(c);
        changed = true;
    }

    void saveKinematicState(btScalar) override {}

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        if (_movingStale) {
            // The moving bodies in the order the world holds them, as Bullet's own pass would meet them.
            _moving.clear();
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) _moving.push_back(m_nonStaticRigidBodies[i]);
            std::sort(_moving.begin(), _moving.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
            _movingStale = false;
        }
        for (btCollisionObject* o : _moving)
            if (o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
    }

private:
    // The bodies that take part in islands, in the world's order. Those left out are given once the marks the
    // island search would give them each step (no island, no solver entry, a whole step ahead); nothing else in
    // the step changes those marks on a static or kinematic object.
    void RefreshIslandObjects() {
        _islandObjects.resize(0);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isStaticOrKinematicObject()) {
                _islandObjects.push_back(o);
                continue;
            }
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            o->setHitFraction(1);
        }
        _islandsStale = false;
    }
    // The two lists trade places whole: each keeps its storage, so nothing is copied or allocated. The array
    // type holds a size, a capacity, a pointer and an ownership flag and no pointer into itself, so its bytes
    // move as they are.
    void ExchangeObjectLists() {
        using List = btAlignedObjectArray<btCollisionObject*>;
        alignas(List) unsigned char held[sizeof(List)];
        std::memcpy(held, static_cast<void*>(&m_collisionObjects), sizeof(List));
        std::memcpy(static_cast<void*>(&m_collisionObjects), static_cast<void*>(&_islandObjects), sizeof(List));
        std::memcpy(static_cast<void*>(&_islandObjects), held, sizeof(List));
    }
    void OffMovingList(btRigidBody* body) {
        changed = true;
        _movingStale = true;
        _islandsStale = true;
        if (!body->isKinematicObject()) return;
        // Out again, the others keeping their order.
        const int at = m_nonStaticRigidBodies.findLinearSearch(body);
        if (at >= m_nonStaticRigidBodies.size()) return;
        for (int i = at; i + 1 < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i] = m_nonStaticRigidBodies[i + 1];
        m_nonStaticRigidBodies.pop_back();
    }
    std::vector<btCollisionObject*> _moving;
    bool _movingStale = true;
    btAlignedObjectArray<btCollisionObject*> _islandObjects;
    bool _islandsStale = true;
};

// The solver's working lists sized at creation for a pile of ragdolls, so the first deaths of a fight grow none.
struct Solver : btSequentialImpulseConstraintSolver {
    Solver() {
        m_tmpSolverBodyPool.reserve(256);
        m_tmpSolverContactConstraintPool.reserve(1024);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_tmpSolverNonContactConstraintPool.reserve(512);
        m_tmpConstraintSizesPool.reserve(256);
        m_orderTmpConstraintPool.reserve(1024);
        m_orderFrictionConstraintPool.reserve(1024);
        m_orderNonContactConstraintPool.reserve(512);
    }
};

template <class F>
void SafeCall(SceneComponent* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " threw: " + e.what(), c->gameObject());
    } catch (...) {
        Log::Error(std::string(hook) + " threw", c->gameObject());
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    for (auto& row : _layerMatrix) row = ~0u;
    // The queries' result lists have room for a crowded blast from the start, so that no query grows one
    // in a fight (they keep their room across scenes).
    constexpr size_t kQueryRoom = 512;
    scratchHits.reserve(kQueryRoom);
    scratchHits2.reserve(kQueryRoom);
    scratchRawHits.reserve(kQueryRoom);
    scratchColliders.reserve(kQueryRoom);
    _spareColliders.reserve(kSpares);
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* instance = new PhysicsWorld();
    s_world = instance;
    Engine::AddSystem(instance);
    if (!instance->_created) instance->Create();
    return *instance;
}

PhysicsWorld* PhysicsWorld::IfExists() { return s_world && s_world->_created ? s_world : nullptr; }

void PhysicsWorld::Create() {
    (void)s_memoryInstalled;
    PhysicsMemory::Install();  // a world made while statics are still being set up comes first
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<Dispatcher>(_config.get());
    _dispatcher->setNearCallback(&FilteredNearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<Solver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    // Each island solved on its own, straight from the island lists: batching islands copied them into lists
    // that grew with every larger batch. Islands share no body, so the results are the same.
    _world->getSolverInfo().m_minimumSolverBatchSize = 1;
    _objectRoom = 0;
    _filter = std::make_unique<FilterCallback>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(Physics::gravity));
    // Only what can move gets its box refreshed each step: sleeping and static objects only move through
    // the sync, which refreshes their boxes itself.
    _world->setForceUpdateAllAabbs(false);
    _placeholder = std::make_unique<btSphereShape>(1e-3f);
    _created = true;
    _structureDirty = true;
}

void PhysicsWorld::Destroy() {
    if (!_created) return;
    for (Joint* j : _joints)
        if (j->_backend) {
            if (j->_backend->inWorld) _world->removeConstraint(j->_backend->constraint.get());
            delete j->_backend;
            j->_backend = nullptr;
        }
    for (Collider* c : _colliders)
        if (c->_backend) {
            if (c->_backend->objectInWorld) _world->removeCollisionObject(c->_backend->object.get());
        }
    for (Rigidbody* rb : _bodies)
        if (rb->_backend && rb->_backend->inWorld) _world->removeRigidBody(rb->_backend->body.get());
    for (Collider* c : _colliders) {
        delete c->_backend;
        c->_backend = nullptr;
    }
    for (Rigidbody* rb : _bodies) {
        delete rb->_backend;
        rb->_backend = nullptr;
    }
    _colliders.clear();
    _bodies.clear();
    _joints.clear();
    _movingBodies.clear();
    _solvedJoints.clear();
    _stepListsStale = true;
    _queuedBodies.clear();
    _queuedColliders.clear();
    _queuedJoints.clear();
    _jointScratch.clear();
    _attachmentsStale = false;
    _stepPass = false;
    for (ColliderBackend* cb : _spareColliders) delete cb;
    _spareColliders.clear();
    _parkedColliders = 0;  // those still switched off free their records themselves
    // Left watched: a transform still alive only costs a place on the changed list no one looks up.
    _watched.Clear();
    _pairs = {};
    _previousPairs = {};
    _contactScratch.clear();
    _events.clear();
    _ignored.clear();  // colliders' counts may now run high, which only costs ForgetCollider its walk
    _world.reset();
    _filter.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
    _placeholder.reset();
    _created = false;
}

void PhysicsWorld::OnShutdown() {
    Destroy();
    for (auto& row : _layerMatrix) row = ~0u;
    _syncedStamp = ~0ull;
    _syncedHierarchy = ~0ull;
    _syncedFrame = -1;
    Physics::queriesHitTriggers = true;
    Physics::gravity = {0, -9.81f, 0};
}

// ---- registration

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->_backend) return;
    ColliderBackend* cb = c->_parkedBackend;
    if (cb) {
        c->_parkedBackend = nullptr;
        if (_parkedColliders) --_parkedColliders;  // a count from before a world went stays harmless
    } else {
        cb = NewColliderBackend();
    }
    cb->collider = c;
    c->_backend = cb;
    _colliders.push_back(c);
    Watch(c->transform(), nullptr, c);
    cb->transform = c->transform();
    _structureDirty = true;
    MakeObjectRoom();
}

// The step's island search keeps one entry per world object: room is made as objects are added (which allocates
// anyway), not in the step that first sees them.
// Switched-off colliders count: they may come back in play.
void PhysicsWorld::MakeObjectRoom() {
    const size_t objects = _colliders.size() + _bodies.size() + _parkedColliders;
    if (objects <= _objectRoom) return;
    _objectRoom = objects * 2;
    _world->getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(_objectRoom));
    static_cast<DynamicsWorld*>(_world.get())->ReserveObjects(static_cast<int>(_objectRoom));
    static_cast<Dispatcher*>(_dispatcher.get())->ReserveManifolds(static_cast<int>(std::max<size_t>(_objectRoom, 1024)));
}

// Everything the scene built goes into the world now, and the switched-off colliders that may join it in play
// (a later wave, a parked grenade) find broadphase entries in hand: a proxy and up to two tree nodes each.
void PhysicsWorld::OnSceneLoaded() {
    Sync();
    constexpr size_t kMargin = 64;
    const size_t joining = _parkedColliders + kMargin;
    PhysicsMemory::KeepInHand({{sizeof(btDbvtProxy), joining}, {sizeof(btDbvtNode), joining * 2}});
}

void PhysicsWorld::RemoveCollider(Collider* c, bool park) {
    ColliderBackend* cb = c->_backend;
    if (!cb) {
        if (!park) DropParked(c);
        return;
    }
    if (!park) DropParked(c);
    if (cb->objectInWorld) _world->removeCollisionObject(cb->object.get());
    if (cb->body && cb->childIndex >= 0) {
        // The compound points at this shape: detach it before the shape goes.
        BodyBackend* b = cb->body;
        if (b->inWorld) _world->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->body->setCollisionShape(_placeholder.get());
        b->compound.reset();
        b->children.clear();
        b->structureDirty = true;
    }
    // Marked rather than erased: a delivery under way may be reading the records.
    for (PairList* pairs : {&_pairs, &_previousPairs})
        for (size_t i = 0; i < pairs->size; ++i)
            if (pairs->records[i].key.a == c || pairs->records[i].key.b == c) pairs->records[i].gone = true;
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), c), _colliders.end());
    if (cb->queued) {
        _queuedColliders.erase(std::remove(_queuedColliders.begin(), _queuedColliders.end(), c), _queuedColliders.end());
        cb->queued = false;  // a parked record may come back: it must queue again
    }
    Unwatch(cb->transform, nullptr, c, park);
    if (park) {
        // Out of the world with its shape and object kept; what it rides on is resolved again when it is back.
        cb->objectInWorld = false;
        cb->body = nullptr;
        cb->childIndex = -1;
        cb->attachmentResolved = false;
        cb->chain.clear();
        cb->syncedCount = ~0ull;
        c->_parkedBackend = cb;
        ++_parkedColliders;
    } else {
        KeepColliderBackend(cb);
    }
    c->_backend = nullptr;
    _structureDirty = true;
}

// A switched-off collider leaving for good: its kept record goes to the spares, its empty watch entry too.
void PhysicsWorld::DropParked(Collider* c) {
    ColliderBackend* cb = std::exchange(c->_parkedBackend, nullptr);
    if (!cb) return;
    if (_parkedColliders) --_parkedColliders;
    if (Transform* t = c->transform()) {
        const Watched* w = _watched.Find(t);
        if (w && !w->body && (!w->colliders || w->colliders->empty())) _watched.Erase(t);
    }
    KeepColliderBackend(cb);
}

ColliderBackend* PhysicsWorld::NewColliderBackend() {
    if (_spareColliders.empty()) {
        // Room for a deep chain (a weapon in a soldier's hand is a dozen levels down), so that a collider moved
        // deeper mid-fight does not grow its list at the next resolve.
        auto* cb = new ColliderBackend();
        cb->chain.reserve(32);
        return cb;
    }
    ColliderBackend* cb = _spareColliders.back();
    _spareColliders.pop_back();
    return cb;
}

// Made new in place (its Bullet object and shape freed now, as a delete would) but for the room of its lists.
void PhysicsWorld::KeepColliderBackend(ColliderBackend* cb) {
    if (_spareColliders.size() >= kSpares) {
        delete cb;
        return;
    }
    std::vector<float> signature = std::move(cb->signature);
    std::vector<Transform*> chain = std::move(cb->chain);
    cb->~ColliderBackend();
    new (cb) ColliderBackend();
    signature.clear();
    chain.clear();
    cb->signature = std::move(signature);
    cb->chain = std::move(chain);
    _spareColliders.push_back(cb);
}

void PhysicsWorld::ForgetCollider(Collider* c) {
    if (c->_ignoredPairs == 0) return;  // most colliders never had one: no walk over every ignored pair
    for (auto it = _ignored.begin(); it != _ignored.end();) {
        if (it->first == c || it->second == c) {
            (it->first == c ? it->second : it->first)->_ignoredPairs -= it->first != it->second ? 1 : 0;
            it = _ignored.erase(it);
        } else {
            ++it;
        }
    }
    c->_ignoredPairs = 0;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->_backend) return;
    auto* b = new BodyBackend();
    b->rb = rb;
    // A body that takes a collider or two more mid-fight (a weapon gripped by a hand) keeps them in this room.
    b->children.reserve(4);
    b->previousChildren.reserve(4);
    btRigidBody::btRigidBodyConstructionInfo info(rb->_mass, nullptr, _placeholder.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kOwnerBody);
    b->body->setUserPointer(b);
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->pos = rb->transform()->position();
    b->rot = rb->transform()->rotation();
    b->body->setWorldTransform(btTransform(ToBt(b->rot), ToBt(b->pos)));
    rb->_backend = b;
    _bodies.push_back(rb);
    _stepListsStale = true;
    if (_movingBodies.capacity() < _bodies.size()) _movingBodies.reserve(_bodies.size() * 2);
    Watch(rb->transform(), b, nullptr);
    b->transform = rb->transform();
    _structureDirty = true;
    MakeObjectRoom();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyBackend* b = rb->_backend;
    if (!b) return;
    for (Joint* j : _joints)
        if (j->_backend && (j->_backend->a == b || j->_backend->b == b)) {
            if (j->_backend->inWorld) _world->removeConstraint(j->_backend->constraint.get());
            j->_backend->inWorld = false;
            j->_backend->constraint.reset();
            j->_backend->a = j->_backend->b = nullptr;
            MarkJointDirty(j->_backend);
        }
    if (b->inWorld) _world->removeRigidBody(b->body.get());
    for (Collider* c : _colliders)
        if (c->_backend && c->_backend->body == b) {
            c->_backend->body = nullptr;
            c->_backend->childIndex = -1;
        }
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), rb), _bodies.end());
    _stepListsStale = true;
    if (b->queued) _queuedBodies.erase(std::remove(_queuedBodies.begin(), _queuedBodies.end(), b), _queuedBodies.end());
    Unwatch(b->transform, b, nullptr);
    delete b;
    rb->_backend = nullptr;
    _structureDirty = true;
}

void PhysicsWorld::Watch(Transform* t, BodyBackend* body, Collider* collider) {
    Watched& w = _watched.Insert(t);
    if (!w.body && (!w.colliders || w.colliders->empty())) t->Watch();
    if (body) w.body = body;
    if (collider) {
        if (!w.colliders) w.colliders = std::make_unique<std::vector<Collider*>>();
        w.colliders->push_back(collider);
        w.moving = true;  // until the resolve the add brings about says otherwise
    }
}

// Also from a component's destructor: its object frees its transform after all its other components.
// `keepEntry`: a switched-off collider's entry stays (empty) for when it is back.
void PhysicsWorld::Unwatch(Transform*& t, BodyBackend* body, Collider* collider, bool keepEntry) {
    if (!t) return;
    if (Watched* w = _watched.Find(t)) {
        if (body && w->body == body) w->body = nullptr;
        if (collider && w->colliders) {
            auto& list = *w->colliders;
            list.erase(std::remove(list.begin(), list.end(), collider), list.end());
            if (list.empty() && !keepEntry) w->colliders.reset();
        }
        if (!w->body && (!w->colliders || w->colliders->empty())) {
            if (!keepEntry) _watched.Erase(t);
            t->Unwatch();
        }
    }
    t = nullptr;
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->_backend) return;
    j->_backend = new JointBackend();
    j->_backend->joint = j;
    j->_backend->character = dynamic_cast<CharacterJoint*>(j);
    j->_backend->hinge = dynamic_cast<HingeJoint*>(j);
    j->_backend->serial = _nextJointSerial++;
    _joints.push_back(j);
    _stepListsStale = true;
    if (_solvedJoints.capacity() < _joints.size()) _solvedJoints.reserve(_joints.size() * 2);
    // A resolve owes every joint a placement, in lists that trade places: both have room for all.
    if (_jointScratch.capacity() < _joints.size()) _jointScratch.reserve(_joints.size() * 2);
    if (_queuedJoints.capacity() < _joints.size()) _queuedJoints.reserve(_joints.size() * 2);
    static_cast<DynamicsWorld*>(_world.get())->ReserveConstraints(static_cast<int>(_joints.size()));
    _structureDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    if (!j->_backend) return;
    if (j->_backend->queued)
        _queuedJoints.erase(std::remove(_queuedJoints.begin(), _queuedJoints.end(), j->_backend), _queuedJoints.end());
    if (j->_backend->inWorld) _world->removeConstraint(j->_backend->constraint.get());
    delete j->_backend;
    j->_backend = nullptr;
    _joints.erase(std::remove(_joints.begin(), _joints.end(), j), _joints.end());
    _stepListsStale = true;
}

void PhysicsWorld::BodyFlagsChanged(Rigidbody* rb) {
    if (rb->_backend) rb->_backend->kindDirty = true;
    _structureDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderBackend* cb = c->_backend;
    if (!cb) return;
    // A trigger rides on its body as an object of its own, not as a child: the attachments change with the flag.
    if (c->isTrigger != cb->resolvedTrigger) _attachmentsStale = true;
    if (cb->body && cb->childIndex >= 0) {
        cb->body->childrenDirty = true;
        QueueBody(cb->body);
    } else {
        cb->fieldsDirty = true;
        QueueCollider(c);
    }
}

void PhysicsWorld::JointChanged(Joint* j) {
    JointBackend* jb = j->_backend;
    if (jb && !jb->queued) {
        jb->queued = true;
        _queuedJoints.push_back(jb);
    }
}

void PhysicsWorld::QueueBody(BodyBackend* b) {
    if (b->queued) return;
    b->queued = true;
    _queuedBodies.push_back(b);
}

void PhysicsWorld::QueueCollider(Collider* c) {
    if (c->_backend->queued) return;
    c->_backend->queued = true;
    _queuedColliders.push_back(c);
}

void PhysicsWorld::MarkJointDirty(JointBackend* jb) {
    jb->dirty = true;
    if (jb->queued) return;
    jb->queued = true;
    _queuedJoints.push_back(jb);
}

// ---- filtering

namespace {
struct Side {
    Collider* collider = nullptr;  // own object
    BodyBackend* body = nullptr;
    bool compound = false;
    bool trigger = false;
    int layer = 0;
};
bool Describe(const btCollisionObject* o, Side& s) {
    if (o->getUserIndex() == kOwnerCollider) {
        auto* cb = static_cast<ColliderBackend*>(o->getUserPointer());
        s.collider = cb->collider;
        s.body = cb->body;
        s.trigger = cb->trigger;
        s.layer = cb->collider->gameObject()->layer;
        return true;
    }
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyBackend*>(o->getUserPointer());
        if (b->children.empty()) return false;
        s.body = b;
        s.compound = true;
        s.layer = b->children[0]->gameObject()->layer;
        return true;
    }
    return false;
}
}  // namespace

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    Side sa, sb;
    if (!Describe(a, sa) || !Describe(b, sb)) return false;
    if (sa.body && sa.body == sb.body) return false;
    if (!Collides(sa.layer, sb.layer)) return false;
    // By kind first: most pairs the broadphase offers (a living soldier's kinematic parts against each other and
    // the floor) end here, before any look-up among the ignored pairs.
    auto dynamic = [](const Side& s) { return s.body && !s.body->rb->isKinematic(); };
    const bool byKind = !sa.trigger && !sb.trigger ? dynamic(sa) || dynamic(sb) : sa.body || sb.body;
    if (!byKind || _ignored.empty()) return byKind;
    // A compound pair is ignored only when every child pair is.
    Collider* const* la = sa.compound ? sa.body->children.data() : &sa.collider;
    Collider* const* lb = sb.compound ? sb.body->children.data() : &sb.collider;
    const size_t na = sa.compound ? sa.body->children.size() : 1, nb = sb.compound ? sb.body->children.size() : 1;
    for (size_t i = 0; i < na; ++i)
        for (size_t k = 0; k < nb; ++k)
            if (!IsPairIgnored(la[i], lb[k])) return true;
    return false;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    } else {
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::IsPairIgnored(Collider* a, Collider* b) const {
    if (a > b) std::swap(a, b);
    return _ignored.count({a, b}) != 0;
}

void PhysicsWorld::SetPairIgnored(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    if (a > b) std::swap(a, b);
    const int change = ignore ? (_ignored.insert({a, b}).second ? 1 : 0) : -static_cast<int>(_ignored.erase({a, b}));
    a->_ignoredPairs += change;
    if (b != a) b->_ignoredPairs += change;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderBackend*>(o->getUserPointer())->collider;
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyBackend*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
        return b->children[static_cast<size_t>(childIndex)];
    }
    return nullptr;
}

// ---- sync

void PhysicsWorld::ResolveAttachments() {
    // Each body keeps its last list to compare against, so a resolve allocates nothing once warm.
    for (Rigidbody* rb : _bodies) {
        std::swap(rb->_backend->children, rb->_backend->previousChildren);
        rb->_backend->children.clear();
    }
    for (Collider* c : _colliders) {
        ColliderBackend* cb = c->_backend;
        BodyBackend* body = nullptr;
        for (Transform* t = c->transform(); t; t = t->parent()) {
            Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
            if (rb && rb->_backend) {
                body = rb->_backend;
                break;
            }
        }
        cb->body = body;
        cb->childIndex = -1;
        cb->resolvedTrigger = c->isTrigger;
        cb->attachmentResolved = true;
        cb->fieldsDirty = false;  // a free collider is checked whole by the resolve pass, a child with its body
        cb->chain.clear();
        for (Transform* t = c->transform(); t; t = t->parent()) cb->chain.push_back(t);
        if (body && !c->isTrigger) {
            cb->childIndex = static_cast<int>(body->children.size());
            body->children.push_back(c);
            if (cb->objectInWorld) {
                _world->removeCollisionObject(cb->object.get());
                cb->objectInWorld = false;
            }
        }
    }
    for (Rigidbody* rb : _bodies)
        if (rb->_backend->children != rb->_backend->previousChildren) rb->_backend->structureDirty = true;
    _watched.ForEach([](Watched& w) { w.moving = false; });
    for (Collider* c : _colliders) {
        const ColliderBackend* cb = c->_backend;
        if (cb->childIndex < 0 || cb->transform != cb->body->transform)
            if (Watched* w = _watched.Find(cb->transform)) w->moving = true;
    }
}

bool PhysicsWorld::CachedAttachment(const Collider* c, Rigidbody*& rb) const {
    const ColliderBackend* cb = c->Backend();
    if (!_created || _structureDirty || !cb || !cb->attachmentResolved || !SameChain(cb)) return false;
    rb = cb->body ? cb->body->rb : nullptr;
    return !rb || rb->isActiveAndEnabled();
}

// Attachments follow the hierarchy and the trigger flags (the flags report their own changes). A new parent
// anywhere moves the hierarchy stamp and lists every watched transform below it as changed: only the colliders
// on those can have a new chain.
bool PhysicsWorld::ChainsChanged(const std::vector<Transform*>& changed) const {
    for (Transform* t : changed) {
        const Watched* w = _watched.Find(t);
        if (!w || !w->colliders) continue;
        for (Collider* c : *w->colliders)
            if (c->_backend && !SameChain(c->_backend)) return true;
    }
    return false;
}

void PhysicsWorld::SyncCollider(Collider* c, bool resolved) {
    ColliderBackend* cb = c->_backend;
    static thread_local std::vector<float> sig;
    bool kinematic = cb->body != nullptr;  // a trigger riding on a body
    // Shape fields and scale are read when they changed (the fields and the hierarchy stamp say so) and after
    // any add or remove. A collider that rode on a body and left it has no object in the world any more: it is
    // added again.
    bool rebuild = !cb->object || !cb->objectInWorld || cb->trigger != c->isTrigger || cb->objectKinematic != kinematic;
    const bool check = rebuild || resolved || cb->fieldsDirty;
    const uint64_t count = cb->transform->changeCount();
    if (!check && count == cb->syncedCount) return;
    cb->syncedCount = count;
    cb->fieldsDirty = false;
    if (check) {
        NoteSynced(c);
        ShapeSignature(c, sig);
        rebuild = rebuild || SignatureChanged(cb, sig);
    }
    Vector3 pos;
    Quaternion rot;
    ShapePose(c, pos, rot);
    if (rebuild) {
        if (cb->objectInWorld) _world->removeCollisionObject(cb->object.get());
        cb->objectInWorld = false;
        if (SignatureChanged(cb, sig)) BuildShape(cb, sig);
        if (!cb->object) {
            cb->object = std::make_unique<btCollisionObject>();
            cb->object->setUserIndex(kOwnerCollider);
            cb->object->setUserPointer(cb);
        }
        cb->object->setCollisionShape(cb->shape.get());
        cb->trigger = c->isTrigger;
        cb->objectKinematic = kinematic;
        int flags = kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (cb->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cb->object->setCollisionFlags(flags);
        cb->object->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
        cb->object->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (const PhysicMaterial* m = c->sharedMaterial.get()) {
            cb->object->setFriction(m->dynamicFriction);
            cb->object->setRestitution(m->bounciness);
        }
        _world->addCollisionObject(cb->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        cb->objectInWorld = true;
        cb->pos = pos;
        cb->rot = rot;
        return;
    }
    if (!Near(pos, cb->pos) || !Near(rot, cb->rot)) {
        cb->object->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
        _world->updateSingleAabb(cb->object.get());
        cb->pos = pos;
        cb->rot = rot;
    }
}

void PhysicsWorld::RebuildBody(BodyBackend* b) {
    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    Vector3 rbPos = t->position();
    Quaternion rbRot = t->rotation();
    b->syncedCount = t->changeCount();
    Quaternion inv = Quaternion::Inverse(rbRot);
    if (b->inWorld) _world->removeRigidBody(b->body.get());
    b->inWorld = false;
    b->body->setCollisionShape(_placeholder.get());
    b->compound.reset();

    // Child shapes and their poses in the body frame.
    std::vector<Vector3>& relPos = _buildPos;
    std::vector<Quaternion>& relRot = _buildRot;
    std::vector<float>& weight = _buildWeight;
    std::vector<float>& sig = _buildSig;
    relPos.clear();
    relRot.clear();
    weight.clear();
    b->childKeys.resize(b->children.size());
    for (size_t i = 0; i < b->children.size(); ++i) {
        Collider* c = b->children[i];
        ColliderBackend* cb = c->_backend;
        NoteSynced(c);
        ShapeSignature(c, sig);
        if (SignatureChanged(cb, sig)) BuildShape(cb, sig);
        weight.push_back(PlaceChild(c, cb->shape.get(), rbPos, inv, relPos, relRot));
        std::vector<float>& key = b->childKeys[i];
        key.assign(sig.begin(), sig.end());
        key.insert(key.end(), {relPos.back().x, relPos.back().y, relPos.back().z, relRot.back().x, relRot.back().y,
                               relRot.back().z, relRot.back().w});
    }
    Vector3 com;
    float total = 0;
    for (size_t i = 0; i < relPos.size(); ++i) {
        com += relPos[i] * weight[i];
        total += weight[i];
    }
    b->com = total > 0 ? com / total : Vector3::zero();
    if (!b->children.empty()) {
        // The compound also serves the queries, the inertia and the CCD size, whichever shape Bullet collides.
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->children.size()));
        for (size_t i = 0; i < b->children.size(); ++i)
            b->compound->addChildShape(btTransform(ToBt(relRot[i]), ToBt(relPos[i] - b->com)),
                                       b->children[i]->_backend->shape.get());
        // One child on the centre of mass (a ragdoll part, a prop) collides as itself: Bullet's compound
        // algorithms cost more per pair and allocate their child lists as pairs form.
        btCollisionShape* lone = b->children.size() == 1 ? b->children[0]->_backend->shape.get() : nullptr;
        if (lone && !CollidesAlone(lone, relRot[0])) lone = nullptr;
        b->body->setCollisionShape(lone ? lone : b->compound.get());
        if (const PhysicMaterial* m = b->children[0]->sharedMaterial.get()) {
            b->body->setFriction(m->dynamicFriction);
            b->body->setRestitution(m->bounciness);
        }
    }
    ApplyBodyKind(b);
    btTransform wt(ToBt(rbRot), ToBt(rbPos + rbRot * b->com));
    b->body->setWorldTransform(wt);
    b->body->setInterpolationWorldTransform(wt);
    b->pos = rbPos;
    b->rot = rbRot;
    _world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    b->structureDirty = false;
    b->childrenDirty = false;
    b->syncedScale = t->lossyScale();
    for (Joint* j : _joints)
        if (j->_backend && (j->_backend->a == b || j->_backend->b == b)) MarkJointDirty(j->_backend);
}

// Children that only moved against the body (bones animated under a vehicle's body, say) take their new places
// in the compound: no new shapes, no new broadphase entry. False when the body must be built again instead.
bool PhysicsWorld::RefitBody(BodyBackend* b) {
    b->posesDirty = false;
    const size_t n = b->children.size();
    if (!b->compound || b->compound->getNumChildShapes() != static_cast<int>(n) || b->childKeys.size() != n)
        return false;
    Transform* t = b->rb->transform();
    const Vector3 rbPos = t->position();
    const Quaternion inv = Quaternion::Inverse(t->rotation());
    std::vector<Vector3>& relPos = _buildPos;
    std::vector<Quaternion>& relRot = _buildRot;
    relPos.clear();
    relRot.clear();
    Vector3 com;
    float total = 0;
    for (Collider* c : b->children) {
        const float w = PlaceChild(c, c->_backend->shape.get(), rbPos, inv, relPos, relRot);
        com += relPos.back() * w;
        total += w;
    }
    const btCollisionShape* collides = b->body->getCollisionShape();
    if (collides != b->compound.get() && !CollidesAlone(collides, relRot[0])) return false;
    com = total > 0 ? com / total : Vector3::zero();
    for (size_t i = 0; i < n; ++i) {
        b->compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(relRot[i]), ToBt(relPos[i] - com)),
                                          i + 1 == n);
        std::vector<float>& key = b->childKeys[i];
        const size_t k = key.size() - 7;
        const float pose[7] = {relPos[i].x, relPos[i].y, relPos[i].z, relRot[i].x, relRot[i].y, relRot[i].z, relRot[i].w};
        std::copy(pose, pose + 7, key.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!Near(com, b->com))
        for (Joint* j : _joints)
            if (j->_backend && (j->_backend->a == b || j->_backend->b == b)) MarkJointDirty(j->_backend);
    b->com = com;
    b->kindDirty = true;  // mass, inertia and CCD follow the new layout, and the body its new centre
    return true;
}

// Mass, kinematic flag, rotation freeze and CCD onto the Bullet body, its shape as built.
void PhysicsWorld::ApplyBodyKind(BodyBackend* b) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    if (rb->_isKinematic) {
        body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                ~btCollisionObject::CF_STATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb->_mass, 1e-4f);
        if (b->compound) b->compound->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * mass * 0.1f;
        body->setMassProps(mass, inertia);
        body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->setAngularFactor(rb->_freezeRotation ? 0.0f : 1.0f);
    body->updateInertiaTensor();
    bool ccd = rb->_ccd != CollisionDetectionMode::Discrete && b->compound;
    if (ccd) {
        btVector3 mn, mx;
        b->compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = (mx - mn) * 0.5f;
        float minExtent = std::min({e.x(), e.y(), e.z()});
        body->setCcdMotionThreshold(minExtent * 0.5f);
        body->setCcdSweptSphereRadius(minExtent * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
    }
    b->worldKinematic = rb->_isKinematic;
    b->kindDirty = false;
}

// A body whose shape stands and whose kind changed (a ragdoll part falling free at death) keeps its shapes and
// its joints' constraints. Turning dynamic or back it goes out of the world and in again: Bullet keeps kinematic
// bodies (massless, so flagged static) off the list it moves, and a new broadphase entry offers again the pairs
// the filter turned down while the body followed its transform.
void PhysicsWorld::SwitchBodyKind(BodyBackend* b) {
    const bool flips = b->worldKinematic != b->rb->_isKinematic;
    if (flips && b->inWorld) _world->removeRigidBody(b->body.get());
    ApplyBodyKind(b);
    Transform* t = b->rb->transform();
    b->pos = t->position();
    b->rot = t->rotation();
    b->syncedCount = t->changeCount();
    btTransform wt(ToBt(b->rot), ToBt(b->pos + b->rot * b->com));
    b->body->setWorldTransform(wt);
    b->body->setInterpolationWorldTransform(wt);
    if (!flips) {
        _world->updateSingleAabb(b->body.get());
        return;
    }
    _world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    for (Joint* j : _joints)
        if (j->_backend && (j->_backend->a == b || j->_backend->b == b)) MarkJointDirty(j->_backend);
}

void PhysicsWorld::SyncBody(BodyBackend* b, Transform* t, bool resolved) {
    // The children are checked when one of them says it changed (its fields, its scale, its own transform) or
    // after a resolve; a body that only moved takes its new pose.
    const bool check = resolved || b->childrenDirty;
    if (!check && !b->structureDirty && !b->kindDirty && b->inWorld && t->changeCount() == b->syncedCount) return;
    b->childrenDirty = false;
    if (check && !b->structureDirty && !b->children.empty()) {
        b->syncedScale = t->lossyScale();
        // A child collider moved against the body or changed shape.
        Quaternion inv = Quaternion::Inverse(t->rotation());
        std::vector<float>& sig = _signatureScratch;
        for (size_t i = 0; i < b->children.size() && !b->structureDirty; ++i) {
            Collider* c = b->children[i];
            if (RidesBody(c, t) && !SignatureChanged(c->_backend, c->_backend->signature)) {
                NoteSynced(c);
                continue;
            }
            ShapeSignature(c, sig);
            Vector3 p;
            Quaternion r;
            ShapePose(c, p, r);
            Vector3 rp = inv * (p - t->position());
            Quaternion rr = inv * r;
            const auto& key = b->childKeys[i];
            size_t n = sig.size();
            bool same = key.size() == n + 7 && std::equal(sig.begin(), sig.end(), key.begin()) &&
                        Near(rp, Vector3(key[n], key[n + 1], key[n + 2])) &&
                        Near(rr, Quaternion(key[n + 3], key[n + 4], key[n + 5], key[n + 6]));
            const bool sameShape = key.size() == n + 7 && std::equal(sig.begin(), sig.end(), key.begin()) &&
                                   !SignatureChanged(c->_backend, sig);
            if (!sameShape) b->structureDirty = true;
            else if (!same) b->posesDirty = true;  // moved only: refitted in place
            NoteSynced(c);
        }
    }
    if (b->structureDirty || !b->inWorld || (b->posesDirty && !RefitBody(b))) {
        RebuildBody(b);
        return;
    }
    if (b->kindDirty) {
        SwitchBodyKind(b);
        return;
    }
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    b->syncedCount = t->changeCount();
    if (Near(pos, b->pos) && Near(rot, b->rot)) return;
    // Kinematic bodies follow their transform; a dynamic body moved by hand is teleported.
    btTransform wt(ToBt(rot), ToBt(pos + rot * b->com));
    b->body->setWorldTransform(wt);
    b->body->setInterpolationWorldTransform(wt);
    if (!b->worldKinematic) b->body->activate(true);
    _world->updateSingleAabb(b->body.get());
    b->pos = pos;
    b->rot = rot;
}

void PhysicsWorld::SyncJoint(JointBackend* jb, bool resolved) {
    Joint* j = jb->joint;
    // The joint's own body only changes with a body added, removed or toggled, which resolves again.
    if (resolved || jb->dirty || !jb->own) jb->own = j->GetComponent<Rigidbody>();
    Rigidbody* own = jb->own;
    BodyBackend* a = own ? own->_backend : nullptr;
    Rigidbody* other = j->connectedBody.Get();
    BodyBackend* b = other ? other->_backend : nullptr;
    if (a != jb->a || b != jb->b) jb->dirty = true;
    if (!jb->dirty) return;
    if (jb->inWorld) _world->removeConstraint(jb->constraint.get());
    jb->inWorld = false;
    // The same two bodies keep their constraint: only its frames and limits are set again.
    if (a != jb->a || b != jb->b) jb->constraint.reset();
    jb->a = a;
    jb->b = b;
    jb->dirty = false;
    if (!a || !a->inWorld || (other && (!b || !b->inWorld))) {
        jb->dirty = true;  // try again once both bodies are in
        return;
    }
    PlaceJoint(jb);
    if (!jb->constraint) return;
    // A cone-twist joint between bodies that both follow their transforms (a living soldier's ragdoll) has
    // nothing to solve: it waits out of the world until one of them turns dynamic, which places it again.
    if (jb->character && a->worldKinematic && (!b || b->worldKinematic)) {
        if (jb->warmed) return;
        // Once in and out, at build, so the bodies' constraint lists have room when a death adds them all.
        jb->warmed = true;
        _world->addConstraint(jb->constraint.get(), !j->enableCollision);
        _warming.push_back(jb->constraint.get());
        return;
    }
    _world->addConstraint(jb->constraint.get(), !j->enableCollision);
    jb->inWorld = true;
}

// The joint's frames from the bodies' poses now, on a constraint built the first time and kept after.
void PhysicsWorld::PlaceJoint(JointBackend* jb) {
    Joint* j = jb->joint;
    BodyBackend* a = jb->a;
    BodyBackend* b = jb->b;
    Transform* t = j->transform();
    Vector3 anchorW = t->TransformPoint(j->anchor);
    Vector3 axisW = t->TransformDirection(j->axis).normalized();
    if (axisW.sqrMagnitude() < 1e-8f) axisW = t->right();
    Vector3 swingW = Vector3::up();
    if (CharacterJoint* cj = jb->character) swingW = t->TransformDirection(cj->swingAxis);
    swingW = Vector3::ProjectOnPlane(swingW, axisW);
    if (swingW.sqrMagnitude() < 1e-8f) swingW = Vector3::ProjectOnPlane(Vector3::forward(), axisW);
    if (swingW.sqrMagnitude() < 1e-8f) swingW = Vector3::ProjectOnPlane(Vector3::up(), axisW);
    swingW = swingW.normalized();
    Vector3 thirdW = Vector3::Cross(axisW, swingW);
    btMatrix3x3 basis(axisW.x, swingW.x, thirdW.x, axisW.y, swingW.y, thirdW.y, axisW.z, swingW.z, thirdW.z);
    btTransform frameW(basis, ToBt(anchorW));
    btTransform frameA = a->body->getWorldTransform().inverse() * frameW;
    // Tied to the world, B's frame is the world frame (Bullet's one-body cone-twist puts the pivot at the origin).
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * frameW : frameW;

    if (CharacterJoint* cj = jb->character) {
        // Bullet's twist is symmetric: centre the asymmetric range by turning A's frame about the twist axis.
        float low = cj->lowTwistLimit.limit, high = cj->highTwistLimit.limit;
        if (high < low) std::swap(low, high);
        float mid = (low + high) * 0.5f * Mathf::Deg2Rad;
        float span = std::max(0.0f, (high - low) * 0.5f) * Mathf::Deg2Rad;
        btTransform twist(btQuaternion(btVector3(1, 0, 0), mid));
        frameA = frameA * twist;
        if (!jb->constraint) {
            if (b) jb->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
            else
                jb->constraint = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(),
                                                                         frameA, frameB);
        }
        auto* c = static_cast<btConeTwistConstraint*>(jb->constraint.get());
        c->setFrames(frameA, frameB);
        c->setLimit(std::max(0.01f, std::fabs(cj->swing2Limit.limit) * Mathf::Deg2Rad),
                    std::max(0.01f, std::fabs(cj->swing1Limit.limit) * Mathf::Deg2Rad), std::max(0.01f, span));
    } else if (HingeJoint* hj = jb->hinge) {
        // Bullet's hinge turns about its frames' Z: the joint's axis goes there (the frames' columns turned
        // round: axis, swing, third become swing, third, axis).
        const btTransform zIsAxis(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
        frameA = frameA * zIsAxis;
        frameB = frameB * zIsAxis;
        if (!jb->constraint) {
            if (b) jb->constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB);
            else jb->constraint = std::make_unique<btHingeConstraint>(*a->body, frameA);
        }
        auto* c = static_cast<btHingeConstraint*>(jb->constraint.get());
        c->setFrames(frameA, frameB);
        if (hj->useLimits) c->setLimit(hj->limits.min * Mathf::Deg2Rad, hj->limits.max * Mathf::Deg2Rad);
    }
}

void PhysicsWorld::Sync() {
    if (!_created) return;
    const uint64_t stamp = Transform::ChangeStamp();
    const int frame = Time::frameCount();
    // Joints matter to the step alone (the queries between steps skip them); those owed are also placed on the
    // first pass of a frame, from the poses their bodies have then.
    const bool jointPass = _stepPass || frame != _syncedFrame;
    if (!_structureDirty && !_attachmentsStale && _queuedBodies.empty() && _queuedColliders.empty() &&
        (!jointPass || _queuedJoints.empty()) && stamp == _syncedStamp) {
        _stepPass = false;
        return;
    }
    // Taken on every pass, so that each pass finds only what moved since the one before.
    const std::vector<Transform*>& changed = Transform::TakeChanged();
    const uint64_t hierarchy = HierarchyStamp::Current();
    const bool reshaped = hierarchy != _syncedHierarchy;
    _syncedHierarchy = hierarchy;
    const bool resolve = _structureDirty || _attachmentsStale || (reshaped && ChainsChanged(changed));
    if (resolve) {
        // Everything once, in the order bodies and colliders came.
        for (BodyBackend* b : _queuedBodies) b->queued = false;
        for (Collider* c : _queuedColliders) c->_backend->queued = false;
        _queuedBodies.clear();
        _queuedColliders.clear();
        ResolveAttachments();
        for (Rigidbody* rb : _bodies) SyncBody(rb->_backend, true);
        for (Collider* c : _colliders)
            if (c->_backend->childIndex < 0) SyncCollider(c, true);
    } else {
        VisitChanged(changed, reshaped);
        // Flags are cleared as entries leave the queues, so that a queued one is always found there.
        for (size_t i = 0; i < _queuedBodies.size(); ++i) {
            _queuedBodies[i]->queued = false;
            SyncBody(_queuedBodies[i], false);
        }
        _queuedBodies.clear();
        for (size_t i = 0; i < _queuedColliders.size(); ++i) {
            Collider* c = _queuedColliders[i];
            c->_backend->queued = false;
            if (c->_backend->childIndex < 0) SyncCollider(c, false);
        }
        _queuedColliders.clear();
    }
    if (jointPass || resolve) {
        SyncJoints(resolve);
        _syncedFrame = frame;
    }
    _structureDirty = false;
    _attachmentsStale = false;
    _stepPass = false;
    _syncedStamp = Transform::ChangeStamp();
}

// The changed transforms' bodies and free colliders take their new poses at once, while the transform is at
// hand; bodies whose children moved on their own transforms are queued for a check. After a new parent or
// scale anywhere, scales are compared too.
void PhysicsWorld::VisitChanged(const std::vector<Transform*>& changed, bool reshaped) {
    for (Transform* t : changed) {
        Watched* w = _watched.Find(t);
        if (!w) continue;
        if (BodyBackend* b = w->body) {
            if (reshaped && !b->children.empty() && !Same(t->lossyScale(), b->syncedScale)) b->childrenDirty = true;
            SyncBody(b, t, false);  // the record keyed by the body's transform
        }
        if (!w->moving) continue;
        for (Collider* c : *w->colliders) {
            ColliderBackend* cb = c->_backend;
            if (!cb) continue;
            if (cb->childIndex < 0) {
                if (reshaped && !Same(t->lossyScale(), cb->syncedScale)) cb->fieldsDirty = true;
                SyncCollider(c, false);
            } else if (cb->body && cb->transform != cb->body->transform && t->changeCount() != cb->syncedCount) {
                cb->body->childrenDirty = true;
                QueueBody(cb->body);
            }
        }
    }
}

// The joints owed a placement (their bodies rebuilt, switched or removed, their connected body assigned), in
// the order the joints came; after a resolve every joint, as its own body may be another one now. A joint
// whose bodies are not in the world yet stays owed.
void PhysicsWorld::SyncJoints(bool resolved) {
    std::vector<JointBackend*>& owed = _jointScratch;
    owed.clear();
    if (resolved) {
        for (JointBackend* jb : _queuedJoints) jb->queued = false;
        for (Joint* j : _joints) owed.push_back(j->_backend);
    } else {
        owed.swap(_queuedJoints);
        for (JointBackend* jb : owed) jb->queued = false;
        std::sort(owed.begin(), owed.end(), [](const JointBackend* x, const JointBackend* y) { return x->serial < y->serial; });
    }
    _queuedJoints.clear();
    for (JointBackend* jb : owed) {
        SyncJoint(jb, resolved);
        if (jb->dirty) MarkJointDirty(jb);
    }
    owed.clear();
    for (btTypedConstraint* c : _warming) _world->removeConstraint(c);
    _warming.clear();
}

// ---- the step

namespace {
// Per-second drag as a per-step damping that Bullet applies as (1 - d)^dt.
float Damping(float drag, float dt) {
    if (drag <= 0) return 0;
    float perStep = 1.0f / (1.0f + dt * drag);
    return Mathf::Clamp01(1.0f - std::pow(perStep, 1.0f / dt));
}
}  // namespace

// Walks of the bodies and joints the step works on: the moving bodies and the constraints in the world, each in
// its list's order. Built again only when a body or joint comes or goes or a constraint goes in or out, so a
// crowd's kinematic parts and idle ragdoll joints are not visited every step.
void PhysicsWorld::RefreshStepLists() {
    _movingBodies.clear();
    _solvedJoints.clear();
    for (Rigidbody* rb : _bodies) {
        BodyBackend* b = rb->_backend;
        if (!rb->_isKinematic) _movingBodies.push_back(b);
        else b->preStepVelocity = Vector3::zero();  // as its velocity reads, and the step no longer writes it
    }
    for (Joint* j : _joints)
        if (JointBackend* jb = j->_backend; jb && jb->inWorld && jb->constraint) _solvedJoints.push_back(jb);
    _stepListsStale = false;
    static_cast<DynamicsWorld*>(_world.get())->changed = false;
}

void PhysicsWorld::ApplyHingeSprings() {
    for (JointBackend* jb : _solvedJoints) {
        HingeJoint* hj = jb->hinge;
        if (!hj || !hj->useSpring) continue;
        auto* c = static_cast<btHingeConstraint*>(jb->constraint.get());
        btRigidBody& a = c->getRigidBodyA();
        btRigidBody& b = c->getRigidBodyB();
        btVector3 axis = a.getWorldTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
        float angle = c->getHingeAngle();
        float rel = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        float target = hj->spring.targetPosition * Mathf::Deg2Rad;
        float torque = hj->spring.spring * (target - angle) - hj->spring.damper * rel;
        // Only to what moves: a kinematic body's forces are never cleared, as the step leaves it alone.
        if (!a.isStaticOrKinematicObject()) a.applyTorque(axis * torque);
        if (!b.isStaticOrKinematicObject()) b.applyTorque(-axis * torque);
        a.activate();
        b.activate();
    }
}

void PhysicsWorld::ApplyProjection() {
    for (JointBackend* jb : _solvedJoints) {
        CharacterJoint* cj = jb->character;
        if (!cj || !cj->enableProjection) continue;
        auto* c = static_cast<btConeTwistConstraint*>(jb->constraint.get());
        btRigidBody& a = const_cast<btRigidBody&>(c->getRigidBodyA());
        if (a.isStaticOrKinematicObject()) continue;
        btVector3 pa = a.getWorldTransform() * c->getAFrame().getOrigin();
        btVector3 pb = c->getRigidBodyB().getWorldTransform() * c->getBFrame().getOrigin();
        btVector3 gap = pb - pa;
        float len = gap.length();
        if (len <= cj->projectionDistance || len <= 0) continue;
        btTransform t = a.getWorldTransform();
        t.setOrigin(t.getOrigin() + gap * ((len - cj->projectionDistance) / len));
        a.setWorldTransform(t);
        if (!a.isActive()) _world->updateSingleAabb(&a);
    }
}

// A part whose mass sits on its pivot (a soldier's sphere on its bone) has nothing but its limits to stop a spin,
// and Bullet's cone-twist lets it slide round the edge of its cone, or sit past its twist limit, for ever: a dead
// soldier's hand whirled on and kept the whole ragdoll awake. While a limit holds, the joint takes a share of
// the two bodies' relative spin each step, as a real joint's friction would; free swings inside are untouched.
void PhysicsWorld::ApplyLimitFriction(float dt) {
    const float share = 1.0f - std::pow(1.0f - kLimitFrictionPerStep, dt / kLimitFrictionStep);
    for (JointBackend* jb : _solvedJoints) {
        if (!jb->character) continue;
        auto* c = static_cast<btConeTwistConstraint*>(jb->constraint.get());
        if (!c->isPastSwingLimit() && !c->getSolveTwistLimit()) continue;
        // The cone-twist hands its bodies out const; they are ours.
        btRigidBody& a = const_cast<btRigidBody&>(c->getRigidBodyA());
        btRigidBody& b = const_cast<btRigidBody&>(c->getRigidBodyB());
        if (a.isStaticOrKinematicObject() || !a.isActive()) continue;
        const bool bMoves = !b.isStaticOrKinematicObject();
        btMatrix3x3 k = a.getInvInertiaTensorWorld();
        if (bMoves) k = k + b.getInvInertiaTensorWorld();
        if (std::fabs(k.determinant()) < 1e-12f) continue;
        // The angular impulse that takes the share away, equal and opposite so the pair keeps its momentum.
        btVector3 impulse = k.inverse() * (a.getAngularVelocity() - b.getAngularVelocity()) * share;
        a.applyTorqueImpulse(-impulse);
        if (bMoves) b.applyTorqueImpulse(impulse);
    }
}

// Bullet counts each body's time below its sleep speeds and lets an island sleep once all of its bodies passed its
// one delay: a body with a shorter delay of its own has its count run faster while it stays slow.
void PhysicsWorld::ApplySleepDelays(float dt) {
    const float bulletDelay = gDeactivationTime;
    for (BodyBackend* b : _movingBodies) {
        const Rigidbody* rb = b->rb;
        if (rb->_sleepDelay >= bulletDelay || rb->_isKinematic) continue;
        btRigidBody* body = b->body.get();
        const float slow = body->getDeactivationTime();
        if (slow > 0 && body->isActive()) body->setDeactivationTime(slow + dt * (bulletDelay / rb->_sleepDelay - 1));
    }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
    if (!_created) return;
    _stepPass = true;
    Sync();
    if (_stepListsStale || static_cast<DynamicsWorld*>(_world.get())->changed) RefreshStepLists();
    btVector3 g = ToBt(Physics::gravity);
    for (BodyBackend* b : _movingBodies) {
        Rigidbody* rb = b->rb;
        btRigidBody* body = b->body.get();
        b->preStepVelocity = rb->velocity();
        if (rb->_isKinematic) continue;
        body->setGravity(rb->_useGravity ? g : btVector3(0, 0, 0));
        if (b->dampingDrag != rb->_drag || b->dampingAngularDrag != rb->_angularDrag || b->dampingDt != dt) {
            b->dampingDrag = rb->_drag;
            b->dampingAngularDrag = rb->_angularDrag;
            b->dampingDt = dt;
            body->setDamping(Damping(rb->_drag, dt), Damping(rb->_angularDrag, dt));
        }
    }
    ApplyHingeSprings();
    _world->stepSimulation(dt, 0, dt);
    ApplyProjection();
    ApplyLimitFriction(dt);
    ApplySleepDelays(dt);
    for (BodyBackend* b : _movingBodies) {
        Rigidbody* rb = b->rb;
        if (rb->_isKinematic || !b->inWorld || !b->body->isActive()) continue;
        btVector3 w = b->body->getAngularVelocity();
        float len = w.length();
        if (len > rb->_maxAngularVelocity && len > 0) b->body->setAngularVelocity(w * (rb->_maxAngularVelocity / len));
        const btTransform& wt = b->body->getWorldTransform();
        Quaternion rot = FromBt(wt.getRotation());
        Vector3 pos = FromBt(wt.getOrigin()) - rot * b->com;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(pos, rot);
        b->pos = t->position();
        b->rot = t->rotation();
        b->syncedCount = t->changeCount();
        // Its colliders moved with it and nothing else ran since the step's sync: the next pass may skip them.
        for (Collider* c : b->children) c->_backend->syncedCount = c->transform()->changeCount();
    }
    _syncedStamp = Transform::ChangeStamp();
    CollectContacts();
}

namespace {
constexpr size_t kContactsKept = 4;  // a manifold holds at most four points
}  // namespace

void PhysicsWorld::CollectContacts() {
    _contactScratch.clear();
    int n = _dispatcher->getNumManifolds();
    // Room for as many pairs as the step has manifolds (touching or not yet) or the world has colliders, with
    // headroom, so pairs forming in a fight find their storage waiting. Only the list written now grows: the other one's records may be
    // under delivery.
    const size_t bound = std::max(static_cast<size_t>(n), _colliders.size());
    if (_pairs.records.size() < bound) {
        const size_t target = bound + bound / 2 + 16;
        _pairs.records.reserve(target);
        while (_pairs.records.size() < target) _pairs.records.emplace_back().state.contacts.reserve(kContactsKept);
    }
    // A step's events are at most its pairs and the last step's.
    if (const size_t events = _pairs.records.size() + _previousPairs.records.size(); _events.capacity() < events)
        _events.reserve(events);
    if (_contactScratch.capacity() < bound * kContactsKept)
        _contactScratch.reserve((bound + bound / 2 + 16) * kContactsKept);
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!PairAllowed(o0, o1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* c0 = ResolveCollider(o0, p.m_index0);
            Collider* c1 = ResolveCollider(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger || c1->isTrigger;
            if (p.getDistance() > (trigger ? 0.0f : 0.01f)) continue;
            bool swapped = c1 < c0;
            ContactEntry e;
            e.key = {swapped ? c1 : c0, swapped ? c0 : c1};
            e.order = static_cast<uint32_t>(_contactScratch.size());
            e.trigger = trigger;
            e.appliedImpulse = p.getAppliedImpulse();
            Vector3 nB = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
            if (!swapped) {
                e.point.point = FromBt(p.getPositionWorldOnA());
                e.point.normal = nB;
            } else {
                e.point.point = FromBt(p.getPositionWorldOnB());
                e.point.normal = -nB;
            }
            e.point.separation = p.getDistance();
            e.point.thisCollider = e.key.a;
            e.point.otherCollider = e.key.b;
            _contactScratch.push_back(e);
        }
    }
    // By pair, each pair's points in the order the step found them.
    std::sort(_contactScratch.begin(), _contactScratch.end(), [](const ContactEntry& x, const ContactEntry& y) {
        return x.key == y.key ? x.order < y.order : x.key < y.key;
    });
    _pairs.Clear();
    for (size_t i = 0; i < _contactScratch.size();) {
        const ContactEntry& first = _contactScratch[i];
        PairRecord& r = _pairs.Next();
        // A record keeps its points' storage for whichever pair takes its place next step: sized once for a
        // whole manifold, so pairs forming and breaking in a fight allocate nothing.
        if (r.state.contacts.capacity() < kContactsKept) r.state.contacts.reserve(kContactsKept);
        r.key = first.key;
        r.gone = false;
        r.state.a = first.key.a;
        r.state.b = first.key.b;
        r.state.trigger = first.trigger;
        r.state.contacts.clear();
        r.state.impulse = Vector3::zero();
        for (; i < _contactScratch.size() && _contactScratch[i].key == r.key; ++i) {
            const ContactEntry& e = _contactScratch[i];
            if (e.trigger) continue;
            r.state.impulse += e.point.normal * e.appliedImpulse;
            r.state.contacts.push_back(e.point);
        }
    }
}

namespace {
enum class Phase { Enter, Stay, Exit };

// Before the solver stopped them, as an impact wants it.
Vector3 BodyVelocity(Rigidbody* rb) {
    BodyBackend* b = rb && s_world ? s_world->BodyFor(rb) : nullptr;
    return b ? b->preStepVelocity : Vector3::zero();
}

// Delivery is not re-entered in practice; the depth guard keeps it correct if a hook ever does.
int s_deliverDepth = 0;
// Kept with room for an object of many components and a rich contact, so that a first touch mid-fight grows nothing.
std::array<std::vector<Ref<SceneComponent>>, 4> s_targets = [] {
    std::array<std::vector<Ref<SceneComponent>>, 4> t;
    for (auto& v : t) v.reserve(32);
    return t;
}();
Collision s_collision = [] {
    Collision c;
    c.contacts.reserve(16);
    return c;
}();

void DeliverTo(SceneObject* o, Collider* other, bool trigger, Phase phase, const Collision* col) {
    if (!o || !o->IsAlive() || !o->activeInHierarchy()) return;
    std::vector<Ref<SceneComponent>> local;
    std::vector<Ref<SceneComponent>>& targets = s_deliverDepth < 4 ? s_targets[s_deliverDepth] : local;
    ++s_deliverDepth;
    targets.clear();
    for (auto& c : o->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        SceneComponent* c = ref.Get();
        if (!c) continue;
        if (trigger) {
            if (phase == Phase::Enter) SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
            else if (phase == Phase::Stay) SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
            else SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
        } else {
            if (phase == Phase::Enter) SafeCall(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(*col); });
            else if (phase == Phase::Stay) SafeCall(c, "OnCollisionStay", [&] { c->OnCollisionStay(*col); });
            else SafeCall(c, "OnCollisionExit", [&] { c->OnCollisionExit(*col); });
        }
    }
    targets.clear();
    --s_deliverDepth;
}

// Tells self's object, and its body's object when that is another one, about other.
void DeliverSide(Collider* self, Collider* other, const PairState& s, bool selfIsA, Phase phase) {
    if (!self || !other) return;
    Rigidbody* rb = self->attachedRigidbody();
    Collision local;
    Collision& col = s_deliverDepth == 0 ? s_collision : local;
    if (!s.trigger) {
        Rigidbody* otherBody = other->attachedRigidbody();
        col.collider = other;
        col.rigidbody = otherBody;
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        col.relativeVelocity = BodyVelocity(otherBody) - BodyVelocity(rb);
        col.impulse = selfIsA ? s.impulse : -s.impulse;
        col.contacts.assign(s.contacts.begin(), s.contacts.end());
        if (!selfIsA)
            for (ContactPoint& cp : col.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }
    SceneObject* own = self->gameObject();
    SceneObject* bodyObject = rb ? rb->gameObject() : nullptr;
    DeliverTo(own, other, s.trigger, phase, &col);
    if (bodyObject && bodyObject != own) DeliverTo(bodyObject, other, s.trigger, phase, &col);
}
}  // namespace

void PhysicsWorld::OnAfterPhysics() {
    if (!_created) return;
    // Enter and stay in pair order, then the exits; both lists are sorted by key.
    _events.clear();
    size_t j = 0;
    for (size_t i = 0; i < _pairs.size; ++i) {
        PairRecord& r = _pairs.records[i];
        if (r.gone) continue;
        while (j < _previousPairs.size && _previousPairs.records[j].key < r.key) ++j;
        bool before = j < _previousPairs.size && _previousPairs.records[j].key == r.key && !_previousPairs.records[j].gone;
        _events.push_back({&r, static_cast<int>(before ? Phase::Stay : Phase::Enter)});
    }
    j = 0;
    for (size_t i = 0; i < _previousPairs.size; ++i) {
        PairRecord& r = _previousPairs.records[i];
        if (r.gone || !r.state.a || !r.state.b) continue;
        while (j < _pairs.size && _pairs.records[j].key < r.key) ++j;
        bool still = j < _pairs.size && _pairs.records[j].key == r.key && !_pairs.records[j].gone;
        if (!still) _events.push_back({&r, static_cast<int>(Phase::Exit)});
    }
    // This step's pairs become the previous ones; the records stay where they are while the hooks run.
    std::swap(_pairs, _previousPairs);
    for (size_t i = 0; i < _events.size(); ++i) {
        const PairState& s = _events[i].record->state;
        const Phase phase = static_cast<Phase>(_events[i].phase);
        Collider* a = s.a.Get();
        Collider* b = s.b.Get();
        if (!a || !b) continue;
        DeliverSide(a, b, s, true, phase);
        a = s.a.Get();
        b = s.b.Get();
        if (a && b) DeliverSide(b, a, s, false, phase);
    }
}
