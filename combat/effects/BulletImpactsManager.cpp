#include "combat/effects/BulletImpactsManager.h"

SceneObject* BulletImpactsManager::InstantiateImpact(const RaycastHit& hit) {
    const ImpactFxSO* fx = Impacts.Get();
    if (!fx) return nullptr;
    const ObjectTemplate* tpl = fx->GetImpact(hit.material.get());
    if (!tpl) return nullptr;
    return Instantiate(*tpl, hit.point, Quaternion::LookRotation(hit.normal));
}
