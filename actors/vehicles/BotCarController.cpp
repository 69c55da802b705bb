#include "actors/vehicles/BotCarController.h"

#include "combat/CombatLayers.h"
#include "combat/damage/SphericalDamageTool.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

int CarExplosion::GroundMask() {
    return CombatLayers::ShotMask & ~CombatLayers::Bit(CombatLayers::EnemyBody) & ~CombatLayers::Bit(CombatLayers::PlayerBody);
}

void CarExplosion::Explode(SceneComponent* car, BezierWalker* walker, Vector3 velocity, const std::vector<Ref<Renderer>>& renderers,
                           const std::shared_ptr<Material>& exploded) {
    if (walker) walker->SetEnabled(false);
    SphericalDamageTool::ExplosionWOBlocking(car->transform()->position(), 5, 1000, 1, car->transform());
    Rigidbody* body = car->gameObject()->GetComponent<Rigidbody>();
    if (body) {
        body->SetIsKinematic(false);
        body->AddForce(velocity, ForceMode::VelocityChange);
    }
    for (const auto& r : renderers)
        if (Renderer* renderer = r.Get()) {
            if (exploded) renderer->SetSharedMaterial(exploded);
        }
}

void BotCarController::SetPath(BezierSpline* spline) {
    BezierWalker* walker = Walker.Get();
    if (!walker) return;
    walker->SetEnabled(false);
    walker->SetSpline(spline);
    walker->SetNormalizedT(0);
    walker->SetEnabled(true);
}

void BotCarController::Start() {
    if (StartPath) SetPath(StartPath.Get());
    _drive.ScatterWheels(Wheels);
}

void BotCarController::FixedUpdate() { _drive.Step(transform(), Wheels, Time::fixedDeltaTime(), CarExplosion::GroundMask()); }

void BotCarController::Update() {
    Transform* body = Body.Get();
    if (!body) return;
    BezierWalker* walker = Walker.Get();
    const bool braking = walker && walker->NormalizedT() > BrakePathValue && _drive._speed > 1;
    body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), Quaternion::Euler(braking ? BrakeBodyAngle : 0, 0, 0),
                                             Time::deltaTime() * 4));
}

void BotCarController::OnDamage(DamageData damage) {
    if (Health <= 0) return;
    Health -= damage.Value;
    if (Health >= 1) return;
    Health = 0;
    DestroyEvent.Invoke();
    CarExplosion::Explode(this, Walker.Get(), _drive.Velocity(Time::fixedDeltaTime()), Renderers, ExplodedMaterial);
}
