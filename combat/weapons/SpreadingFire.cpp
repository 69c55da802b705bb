/*
 * Finds ground points in rings around the centre, lights a flame on them one after another, and
 * burns the whole radius in ticks until their count is used up. Start collects the points before
 * SpawnIE walks them; Update counts the ticks independently of the spawning and then has
 * DisableFire stop the flames and destroy the object.
 */
#include "combat/weapons/SpreadingFire.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/SphericalDamageTool.h"
#include "platform/physics/Physics.h"
#include "platform/core/Time.h"

void SpreadingFire::Start() {
    // The floor keeps the ring loop moving forward when Step is zero or negative.
    const float step = std::max(Step, 0.001f);
    // No ticks would divide by zero and never let the fire die down: it then burns out at once.
    _damagePart = DamageTicks > 0 ? SummaryDamage / DamageTicks : 0;
    if (Radius > step) {
        const Vector3 centre = transform()->position();
        for (float rho = step; rho < Radius; rho += step) {
            // Spaces points about RadialStep apart along the ring: at rho 1 and RadialStep 1 the
            // step is 57.3 degrees, giving seven points.
            const float angleStep = 360.0f / (2 * Mathf::PI * rho / std::max(RadialStep, 0.001f));
            for (float a = 0; a < 360; a += angleStep) {
                const Vector3 from = centre + Quaternion::AngleAxis(a, Vector3::up()) * (Vector3::left() * rho);
                RaycastHit hit;
                // Where no ground lies within 2 units below, that spot gets no flame.
                if (Physics::Raycast(from, Vector3::down(), hit, 2)) _firePoints.push_back(hit.point);
            }
        }
    }
    StartRoutine(SpawnIE());
}

Routine SpreadingFire::SpawnIE() {
    if (!FirePartTemplate.IsValid()) co_return;
    for (size_t i = 0; i < _firePoints.size(); ++i) {
        SceneObject* flame = Instantiate(FirePartTemplate, _firePoints[i], Quaternion::identity(), transform());
        if (flame) {
            flame->SetActive(true);
            _spawnedFires.emplace_back(flame->GetComponentInChildren<ParticleSystem>(true));
        }
        co_await Wait::Seconds(0.01f);
    }
}

void SpreadingFire::ApplyDamage() {
    _damageTick += 1;
    SphericalDamageTool::Burn(transform()->position(), Radius, _damagePart, transform());
}

void SpreadingFire::Update() {
    if (_disabling) return;
    if (_damageTick < DamageTicks) {
        const float now = Time::time();
        // _lastDamageTime starts at 0, so the first tick comes at once if the game clock is
        // already past DamageTickDelay.
        if (now > _lastDamageTime + DamageTickDelay) {
            _lastDamageTime = now;
            ApplyDamage();
        }
    }
    if (_damageTick >= DamageTicks) {
        // Set before the routine starts, so later updates return early and it starts from here
        // only once.
        _disabling = true;
        StartRoutine(DisableFire());
    }
}

Routine SpreadingFire::DisableFire() {
    for (auto& f : _spawnedFires)
        if (ParticleSystem* p = f.Get()) p->Stop();
    // The flames are children of this object and would vanish with it, so its destruction waits.
    co_await Wait::Seconds(2);
    Destroy(gameObject());
}
