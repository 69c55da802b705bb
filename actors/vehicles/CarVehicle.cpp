/*
 * Drives a car along a spline, counts its damage and turns it into a wreck. The walker moves the
 * car while StepDrive measures that motion each physics step, and Explode later reuses the
 * measurement as the wreck's starting speed.
 */
#include "actors/vehicles/CarVehicle.h"

#include <utility>

#include "combat/CombatLayers.h"
#include "combat/damage/SphericalDamageTool.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

int CarVehicle::GroundMask() {
    return CombatLayers::ShotMask & ~CombatLayers::Bit(CombatLayers::EnemyBody) & ~CombatLayers::Bit(CombatLayers::PlayerBody);
}

void CarVehicle::SetPath(BezierSpline* spline) {
    BezierWalker* walker = Walker.Get();
    if (!walker) return;
    // The walker is off during the swap, so it cannot run on the new spline with the old progress.
    walker->SetEnabled(false);
    walker->SetSpline(spline);
    walker->SetNormalizedT(0);
    walker->SetEnabled(true);
}

void CarVehicle::StartDrive() {
    if (StartPath) SetPath(StartPath.Get());
    _drive.ScatterWheels(Wheels);
}

void CarVehicle::StepDrive() { _drive.Step(Car().transform(), Wheels, Time::fixedDeltaTime(), GroundMask()); }

void CarVehicle::OnDamage(DamageData damage) {
    if (Health <= 0) return;
    Health -= damage.Value;
    // Less than 1 counts as destroyed: 100 minus a hit of 99.5 leaves 0.5, which becomes 0.
    // Zeroing comes before the event and the blast, so damage arriving from either is ignored
    // above.
    if (Health >= 1) return;
    Health = 0;
    DestroyEvent.Invoke();
    Explode();
}

void CarVehicle::Explode() {
    SceneComponent& car = Car();
    if (BezierWalker* walker = Walker.Get()) walker->SetEnabled(false);
    SphericalDamageTool::ExplosionWOBlocking(car.transform()->position(), 5, 1000, 1, car.transform());
    if (Rigidbody* body = car.gameObject()->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(false);
        body->AddForce(_drive.Velocity(Time::fixedDeltaTime()), ForceMode::VelocityChange);
    }
    for (const auto& r : Renderers)
        if (Renderer* renderer = r.Get(); renderer && ExplodedMaterial) renderer->SetSharedMaterial(ExplodedMaterial);
}
