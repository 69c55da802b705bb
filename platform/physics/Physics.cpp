/*
 * Carries out the component side of collision shapes and joints and forwards the rest to
 * PhysicsWorld. Enabling a component goes through Get and registers it. Teardown, change notices
 * and most lookups go through IfExists instead, and do nothing or fall back when there is no
 * world. The ContainsPoint tests need no world: they work from the transform and the shape's own
 * fields. CollectTriangles walks the world's colliders and turns boxes and meshes into world-space
 * triangles.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

// ---- Collider

void NoteColliderChanged(Collider* collider) {
    if (!collider->Backend()) return;  // not in the world: it is read whole when it comes in
    if (auto* w = PhysicsWorld::IfExists()) w->ColliderChanged(collider);
}

Collider::~Collider() {
    if (auto* w = PhysicsWorld::IfExists()) {
        w->RemoveCollider(this);
        w->ForgetCollider(this);
    }
    delete _parkedBackend;  // switched off while its world went away: out of any world, freed alone
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveCollider(this, true);
}
// The destructor makes the same two calls, so both must tolerate a collider that is already gone.
void Collider::OnDestroy() {
    if (auto* w = PhysicsWorld::IfExists()) {
        w->RemoveCollider(this);
        w->ForgetCollider(this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_backend)
        if (const PhysicsWorld* w = PhysicsWorld::IfExists()) {
            Rigidbody* rb = nullptr;
            // True ends the search even if rb is still null: having no body is an answer too.
            if (w->CachedAttachment(this, rb)) return rb;
        }
    // Starts at the collider's own object; a disabled body is passed over in favour of an enabled
    // one further up.
    for (Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

namespace {
Vector3 LocalPoint(const Collider* c, Vector3 world, Vector3 center) {
    // Into the unscaled frame of the collider's centre; scale is applied to the dimensions instead.
    Transform* t = c->transform();
    Vector3 centerWorld = t->TransformPoint(center);
    return Quaternion::Inverse(t->rotation()) * (world - centerWorld);
}
Vector3 AbsScale(const Collider* c) {
    Vector3 s = c->transform()->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

bool BoxCollider::ContainsPoint(Vector3 p) const {
    Vector3 l = LocalPoint(this, p, center);
    // Size 1 at scale 2 gives a half extent of 1: a point 0.9 from the centre is inside, one
    // exactly on the face is not.
    Vector3 h = Vector3::Scale(size, AbsScale(this)) * 0.5f;
    return std::fabs(l.x) < std::fabs(h.x) && std::fabs(l.y) < std::fabs(h.y) && std::fabs(l.z) < std::fabs(h.z);
}

bool SphereCollider::ContainsPoint(Vector3 p) const {
    Vector3 s = AbsScale(this);
    // The largest axis scale wins, so the shape stays a sphere: radius 0.5 at scale (1, 2, 3)
    // gives 1.5.
    float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return LocalPoint(this, p, center).sqrMagnitude() < r * r;
}

bool CapsuleCollider::ContainsPoint(Vector3 p) const {
    Vector3 s = AbsScale(this);
    int d = Mathf::Clamp(direction, 0, 2);
    float r = std::fabs(radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
    // Half the straight part between the caps: height 2 and radius 0.5 unscaled leave 0.5. A
    // height below the diameter gives 0, which makes the capsule a sphere.
    float half = std::max(0.0f, std::fabs(height) * s[d] * 0.5f - r);
    Vector3 l = LocalPoint(this, p, center);
    float along = Mathf::Clamp(l[d], -half, half);
    Vector3 axisPoint;
    axisPoint[d] = along;
    return (l - axisPoint).sqrMagnitude() < r * r;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    // These arrays are not ColliderFields, so the change has to be announced here by hand.
    ++_version;
    if (auto* w = PhysicsWorld::IfExists()) w->MarkStructureDirty();
}

// ---- Joints

ConnectedBody& ConnectedBody::operator=(Ref<Rigidbody> body) {
    // Stored before the world is told, so that it finds the new body when it looks at the joint.
    _body = std::move(body);
    if (auto* w = PhysicsWorld::IfExists()) w->JointChanged(_owner);
    return *this;
}

Joint::~Joint() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveJoint(this);
}
void Joint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }
void Joint::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveJoint(this);
}
void Joint::OnDestroy() { OnDisable(); }

float HingeJoint::angle() const {
    if (!_backend || !_backend->constraint) return 0;
    // The cast is unchecked: a HingeJoint's constraint must be a btHingeConstraint. Bullet gives
    // radians.
    return static_cast<btHingeConstraint*>(_backend->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

// ---- Physics settings

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsWorld::Get().SetPairIgnored(a, b, ignore);
}
bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    auto* w = PhysicsWorld::IfExists();
    return w && w->IsPairIgnored(a, b);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores which layers do collide, hence the negation here and in the getter.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().Collides(layer1, layer2);
}
void Physics::SyncTransforms() {
    if (auto* w = PhysicsWorld::IfExists()) w->Sync();
}

void Physics::CollectTriangles(const std::function<bool(const Collider&)>& pick, std::vector<Vector3>& verts,
                               std::vector<int>& indices) {
    auto* w = PhysicsWorld::IfExists();
    if (!w) return;
    for (Collider* c : w->colliders()) {
        if (c->isTrigger || !pick(*c)) continue;
        Rigidbody* rb = c->attachedRigidbody();
        // Dynamic bodies are left out; kinematic ones count as fixed geometry at their current
        // pose.
        if (rb && !rb->isKinematic()) continue;
        Transform* t = c->transform();
        // Offsets this collider's indices past vertices already in the list: with 100 there,
        // corner 3 becomes 103.
        int base = static_cast<int>(verts.size());
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vector3 h = box->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i choose the +x, +y and +z sides, so corner 5 is (+x, -y,
                // +z). The face table relies on this numbering.
                Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
                verts.push_back(t->TransformPoint(box->center + corner));
            }
            // Wound clockwise seen from outside, like the rest of the game's meshes.
            static const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                             {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
            for (auto& f : faces)
                for (int k : f) indices.push_back(base + k);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            for (Vector3 v : mesh->vertices()) verts.push_back(t->TransformPoint(v));
            int nv = static_cast<int>(mesh->vertices().size());
            const auto& tris = mesh->triangles();
            // Leftover indices that don't make a full triangle are ignored. A triangle with an
            // index out of range is dropped whole, while the vertices all stay so that base +
            // index remains right.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                if (tris[i] < 0 || tris[i] >= nv || tris[i + 1] < 0 || tris[i + 1] >= nv || tris[i + 2] < 0 ||
                    tris[i + 2] >= nv)
                    continue;
                for (int k = 0; k < 3; ++k) indices.push_back(base + tris[i + k]);
            }
        }
    }
}

void Physics::CollectWalkableTriangles(int layerMask, std::vector<Vector3>& verts, std::vector<int>& indices) {
    // The mask by 31 keeps the shift within an int's 32 bits.
    CollectTriangles(
        [layerMask](const Collider& c) { return c.walkable && ((layerMask >> (c.gameObject()->layer & 31)) & 1); },
        verts, indices);
}
