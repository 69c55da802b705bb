/*
 * Damage and healing share one clamp, keeping health between 0 and Max.
 */
#include "combat/damage/HealthController.h"

#include <algorithm>

void HealthController::OnDamage(DamageData damage) { Current = std::clamp(Current - damage.Value, 0.0f, Max); }
void HealthController::Add(float value) { Current = std::clamp(Current + value, 0.0f, Max); }
