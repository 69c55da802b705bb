/*
 * Gives a rigid body component its settings, velocities, forces and sleep control, on top of a
 * Bullet body held in a backend record. Enabling adds the component to the physics world;
 * disabling or destroying takes it out. Mass, kinematic and collision mode changes are reported to
 * the world, while velocity and sleep calls act on the Bullet body directly. Position and rotation
 * live in the transform, which the world's sync follows. Force calls first pass through Dynamic,
 * which syncs the world and wakes the body.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace {
// Null when there is no record or the record has no Bullet body, so callers need a single check.
btRigidBody* Live(BodyBackend* b) { return b ? b->body.get() : nullptr; }
}  // namespace

// Disable, destroy and this destructor can each call RemoveBody for one component, so RemoveBody
// has to accept a body that is already out.
Rigidbody::~Rigidbody() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveBody(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetMass(float value) {
    // Bullet treats zero mass as static, so zero, negative and NaN values are stored as 1e-7 and
    // the body stays dynamic.
    _mass = value > 1e-7f ? value : 1e-7f;
    if (auto* w = PhysicsWorld::IfExists()) w->BodyFlagsChanged(this);
}
void Rigidbody::SetDrag(float value) { _drag = value < 0 ? 0 : value; }
void Rigidbody::SetAngularDrag(float value) { _angularDrag = value < 0 ? 0 : value; }
void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    if (auto* w = PhysicsWorld::IfExists()) w->BodyFlagsChanged(this);
}
void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
    // A sleeping body would not react to the new setting until something else woke it.
    if (auto* b = Live(_backend)) b->activate();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _ccd = mode;
    if (auto* w = PhysicsWorld::IfExists()) w->BodyFlagsChanged(this);
}
void Rigidbody::SetSleepDelay(float seconds) { _sleepDelay = std::clamp(seconds, 0.02f, 2.0f); }
void Rigidbody::SetFreezeRotation(bool value) {
    _freezeRotation = value;
    if (auto* b = Live(_backend)) {
        b->setAngularFactor(value ? 0.0f : 1.0f);
        // The factor scales later torques and impulses but not spin the body already has, so that
        // is cleared here.
        if (value) b->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vector3 Rigidbody::velocity() const {
    auto* b = Live(_backend);
    return b && !_isKinematic ? FromBt(b->getLinearVelocity()) : Vector3::zero();
}
void Rigidbody::SetVelocity(Vector3 v) {
    auto* b = Live(_backend);
    // Without a Bullet body, or while kinematic, the value is dropped rather than kept for later.
    if (!b || _isKinematic) return;
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
    auto* b = Live(_backend);
    return b && !_isKinematic ? FromBt(b->getAngularVelocity()) : Vector3::zero();
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    auto* b = Live(_backend);
    if (!b || _isKinematic) return;
    float len = w.magnitude();
    // Shortens the vector but keeps its axis: with a limit of 7, a spin of length 14 is halved.
    if (len > _maxAngularVelocity && len > 0) w = w * (_maxAngularVelocity / len);
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
Vector3 Rigidbody::worldCenterOfMass() const {
    // The stored centre is unscaled and local, so rotation and position alone bring it to world
    // space.
    if (_backend) return transform()->position() + transform()->rotation() * _backend->com;
    return transform()->position();
}
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds its cross product with the arm: a spin of (0, 2, 0) and a point 3 along x from the
    // centre add (0, 0, -6).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}
void Rigidbody::MovePosition(Vector3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion r) { transform()->SetRotation(r); }

namespace {
// Forces need the current shape and mass: sync first so a body made this frame takes them.
btRigidBody* Dynamic(Rigidbody* rb, BodyBackend*& backend) {
    if (!backend || rb->isKinematic()) return nullptr;
    PhysicsWorld::Get().Sync();
    // The backend is taken by reference so that this check sees the member as Sync left it.
    if (!backend) return nullptr;
    btRigidBody* b = backend->body.get();
    b->activate(true);
    return b;
}
}  // namespace

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* b = Dynamic(this, _backend);
    if (!b) return;
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Bullet divides by mass, so multiplying first cancels it: mass 2 and acceleration 3 give
    // force 6, hence acceleration 3.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * _mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
    }
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* b = Dynamic(this, _backend);
    if (!b) return;
    switch (mode) {
    case ForceMode::Force: b->applyTorque(ToBt(t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // Through the inertia so the result is an angular acceleration or velocity change of exactly t.
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        btVector3 change = ToBt(t);
        if (mode == ForceMode::Acceleration) {
            // A singular inverse inertia, as when an axis cannot turn, has no inverse, so no
            // torque is applied.
            if (inv.determinant() != 0) b->applyTorque(inv.inverse() * change);
        } else {
            // Setting the velocity bypasses Bullet's angular factor, so it is multiplied in here
            // and a frozen body gains no spin.
            b->setAngularVelocity(b->getAngularVelocity() + change * b->getAngularFactor());
        }
        break;
    }
    }
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(transform()->TransformDirection(t), mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    btRigidBody* b = Dynamic(this, _backend);
    if (!b) return;
    // Bullet takes the offset from the centre of mass in world axes, not the world point; this arm
    // is what produces the torque.
    btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(f * _mass), rel); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * _mass), rel); break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
    btRigidBody* b = Dynamic(this, _backend);
    if (!b) return;
    btVector3 mn, mx;
    b->getAabb(mn, mx);
    Bounds box;
    box.SetMinMax(FromBt(mn), FromBt(mx));
    // Lowering the origin tilts the push upward, while distance and falloff still use the real
    // centre.
    Vector3 origin = center - Vector3::up() * upwardsModifier;
    Vector3 at = box.ClosestPoint(center);
    Vector3 dir = at - origin;
    float dist = (at - center).magnitude();
    if (radius > 0 && dist > radius) return;
    // Linear falloff: radius 10 and distance 4 leave 0.6 of the force. A radius of zero or less
    // means full force at any distance.
    float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // A centre inside the box is its own closest point, so without an upwards modifier the
    // direction is zero. The push then goes towards the centre of mass, or straight up if that
    // coincides too.
    if (dir.sqrMagnitude() < 1e-10f) dir = FromBt(b->getCenterOfMassPosition()) - origin;
    if (dir.sqrMagnitude() < 1e-10f) dir = Vector3::up();
    AddForceAtPosition(dir.normalized() * (force * scale), at, mode);
}

bool Rigidbody::IsSleeping() const {
    auto* b = Live(_backend);
    // A body that Bullet merely wants to deactivate still counts as awake.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    auto* b = Live(_backend);
    if (!b || _isKinematic) return;
    // Velocities are cleared so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (auto* b = Live(_backend)) b->activate(true);
}
