#pragma once
// Colliders, rigid bodies, joints, physic materials, queries, contacts and triggers. Bullet stays behind
// PhysicsWorld.cpp; nothing here names it.
//
// Rules: 32 layers with a collision matrix; layer 2 is skipped by the default query mask. Queries hit trigger
// colliders unless the call (or Physics::queriesHitTriggers) says otherwise. A ray that starts inside a
// collider does not hit it. Hits come nearest first. Kinematic bodies and colliders without a body follow their
// transforms and are synced before every query and step; dynamic bodies write their pose back after the step.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

class Rigidbody;
class Collider;

// Shared by reference between colliders; compared by identity. The name picks impact effects and sounds.
class PhysicMaterial {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string materialName) : name(std::move(materialName)) {}
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform = nullptr;  // the collider's transform
    std::shared_ptr<PhysicMaterial> material;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one side of a touching pair is told: everything is about the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity;
    Vector3 impulse;
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct ColliderBackend;
struct BodyBackend;
struct JointBackend;
class Joint;

// Tells the physics world that one of the collider's fields changed (ColliderField does this itself).
void NoteColliderChanged(Collider* collider);

// A collider field the physics world follows: it reads as its value, and a write that changes the value tells
// the world, which otherwise leaves a collider that nothing moved alone instead of polling its fields.
template <class T>
class ColliderField {
public:
    ColliderField(Collider* owner, T value) : _value(value), _owner(owner) {}
    ColliderField(const ColliderField&) = delete;
    ColliderField& operator=(const ColliderField& other) { return *this = other._value; }
    ColliderField& operator=(const T& value) {
        if (!Same(value, _value)) {
            _value = value;
            NoteColliderChanged(_owner);
        }
        return *this;
    }
    operator const T&() const { return _value; }
    const T& get() const { return _value; }

private:
    // Exact: Vector3's == has a tolerance, and a small change still moves the shape.
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Vector3>) return a.x == b.x && a.y == b.y && a.z == b.z;
        else return a == b;
    }
    T _value;
    Collider* _owner;
};

class Collider : public SceneComponent {
public:
    ~Collider() override;

    ColliderField<bool> isTrigger{this, false};
    // Read by the navigation bake.
    bool walkable = false;
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // The body on this object or the nearest parent with one.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(Vector3 p) const { return bounds().ClosestPoint(p); }
    // A ray against this collider alone (same start-inside rule as the world queries).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    enum class Kind { Box, Sphere, Capsule, Mesh };
    virtual Kind kind() const = 0;
    // World point inside the solid (never true for meshes, which are surfaces).
    virtual bool ContainsPoint(Vector3 worldPoint) const = 0;

    // The physics world's record of this collider (engine-internal).
    ColliderBackend* Backend() const { return _backend; }

protected:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderBackend* _backend = nullptr;
    ColliderBackend* _parkedBackend = nullptr;  // kept while switched off
    int _ignoredPairs = 0;  // pairs with this collider among the ignored ones
};

class BoxCollider : public Collider {
public:
    ColliderField<Vector3> center{this, {}};
    ColliderField<Vector3> size{this, {1, 1, 1}};
    Kind kind() const override { return Kind::Box; }
    bool ContainsPoint(Vector3 worldPoint) const override;
};

class SphereCollider : public Collider {
public:
    ColliderField<Vector3> center{this, {}};
    ColliderField<float> radius{this, 0.5f};
    Kind kind() const override { return Kind::Sphere; }
    bool ContainsPoint(Vector3 worldPoint) const override;
};

class CapsuleCollider : public Collider {
public:
    ColliderField<Vector3> center{this, {}};
    ColliderField<float> radius{this, 0.5f};
    ColliderField<float> height{this, 2};   // end to end, caps included
    ColliderField<int> direction{this, 1};  // 0 x, 1 y, 2 z
    Kind kind() const override { return Kind::Capsule; }
    bool ContainsPoint(Vector3 worldPoint) const override;
};

// A static triangle mesh in local space. Change it with SetMesh so the world rebuilds it.
class MeshCollider : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    uint64_t meshVersion() const { return _version; }
    Kind kind() const override { return Kind::Mesh; }
    bool ContainsPoint(Vector3) const override { return false; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    uint64_t _version = 0;
};

class Rigidbody : public SceneComponent {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float value);
    float drag() const { return _drag; }
    void SetDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    // Radians per second; spins above it are clamped after each step.
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float value) { _maxAngularVelocity = value < 0 ? 0 : value; }
    // Cap on the speed at which the solver pushes overlapping bodies apart.
    float maxDepenetrationVelocity = 1e10f;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode() const { return _ccd; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool value);
    // Seconds the body stays below its sleep speeds before it may sleep (and with it all it rests on and is
    // jointed to): at most the 2 s every body waits by default.
    float sleepDelay() const { return _sleepDelay; }
    void SetSleepDelay(float seconds);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    // Kinematic bodies: the target pose reached by the next step. Dynamic ones are teleported.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion r);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Falls off linearly to zero at the radius (radius 0: no fall-off); upwardsModifier lowers the centre.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    BodyBackend* _backend = nullptr;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    float _maxAngularVelocity = 7;
    float _sleepDelay = 2;
    CollisionDetectionMode _ccd = CollisionDetectionMode::Discrete;
};

// The body a joint ties its own to: reads as a Ref, and assigning it has the physics world place the joint
// again (the world visits only the joints something changed).
class ConnectedBody {
public:
    explicit ConnectedBody(Joint* owner) : _owner(owner) {}
    ConnectedBody(const ConnectedBody&) = delete;
    ConnectedBody& operator=(const ConnectedBody& other) { return *this = other._body; }
    ConnectedBody& operator=(Ref<Rigidbody> body);
    Rigidbody* Get() const { return _body.Get(); }
    Rigidbody* operator->() const { return Get(); }
    operator Rigidbody*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Rigidbody> _body;
    Joint* _owner;
};

// Base of the joints: ties the body on this object to connectedBody (or to the world when empty).
class Joint : public SceneComponent {
public:
    ~Joint() override;
    ConnectedBody connectedBody{this};
    Vector3 anchor;                 // local to this object
    Vector3 axis{1, 0, 0};          // local to this object
    bool enableCollision = false;   // between the two bodies

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    JointBackend* _backend = nullptr;
};

struct SoftJointLimit {
    float limit = 0;  // degrees
};

// Cone-twist: twist about axis, swing about the other two axes.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};
    // Pulls the body back when the solver lets the joint drift apart.
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180;
};

struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;  // degrees
};
struct JointLimits {
    float min = 0;
    float max = 0;
};

class HingeJoint : public Joint {
public:
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;
    // Current angle in degrees.
    float angle() const;
};

class Physics {
public:
    static constexpr float Unlimited = 100000.0f;
    // Queries with UseGlobal hit triggers while this is on.
    static inline bool queriesHitTriggers = true;
    static inline Vector3 gravity{0, -9.81f, 0};

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Unlimited,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Unlimited,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Unlimited,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = LayerMask::DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Unlimited,
                                              int layerMask = LayerMask::DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hits that fit, nearest first; returns how many were written.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
                               float maxDistance = Unlimited, int layerMask = LayerMask::DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // First collider the moving sphere touches; colliders it overlaps at the start are skipped.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Unlimited, int layerMask = LayerMask::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders the sphere overlaps at the start come first with distance 0, point zero and the normal against
    // the sweep; then the swept hits, nearest first.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Unlimited,
                                                 int layerMask = LayerMask::DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int capacity,
                                  float maxDistance = Unlimited, int layerMask = LayerMask::DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = LayerMask::Everything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, Collider** results, int capacity,
                                     int layerMask = LayerMask::Everything,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = LayerMask::DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose world bounds touch the box, filtered like the other queries, appended to out. Bounds
    // only, no shapes: every collider a query inside the box can meet is among them.
    static void CollidersInBox(const Bounds& box, std::vector<Collider*>& out, int layerMask = LayerMask::Everything,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pairs and layers that never touch (queries are not affected).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes moved transforms into the world now (queries and steps do this themselves).
    static void SyncTransforms();

    // World-space triangles of the enabled, non-trigger colliders without a dynamic body that the filter picks
    // (boxes and meshes; spheres and capsules are skipped). Indices refer to verts and are appended to.
    static void CollectTriangles(const std::function<bool(const Collider&)>& pick, std::vector<Vector3>& verts,
                                 std::vector<int>& indices);
    // The colliders marked walkable on the layers of the mask.
    static void CollectWalkableTriangles(int layerMask, std::vector<Vector3>& verts, std::vector<int>& indices);
};
