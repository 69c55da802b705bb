#include "combat/effects/BulletImpactsManager.h"

#include <algorithm>

#include "combat/effects/BulletImpact.h"

SceneObject* BulletImpactsManager::InstantiateImpact(const RaycastHit& hit) {
    const ImpactFxSO* fx = Impacts.Get();
    if (!fx) return nullptr;
    const ObjectTemplate* tpl = fx->GetImpact(hit.material.get());
    if (!tpl) return nullptr;
    const Quaternion rotation = Quaternion::LookRotation(hit.normal);
    auto pool = std::find_if(_pools.begin(), _pools.end(), [&](const Pool& p) { return p.kind == tpl; });
    if (pool == _pools.end()) pool = _pools.insert(_pools.end(), Pool{tpl, {}});
    std::erase_if(pool->effects, [](const Ref<SceneObject>& r) { return !r.Get(); });
    for (const Ref<SceneObject>& r : pool->effects) {
        SceneObject* o = r.Get();
        auto* impact = o->GetComponent<BulletImpact>();
        if (o->activeSelf() || !impact) continue;
        BulletImpact::ClearParticles(o->transform());
        o->transform()->SetPositionAndRotation(hit.point, rotation);
        o->SetActive(true);
        impact->Restart();
        return o;
    }
    SceneObject* o = Instantiate(*tpl, hit.point, rotation);
    if (!o) return nullptr;
    // Only effects that end themselves can come back; others live and go as the template made them.
    if (auto* impact = o->GetComponent<BulletImpact>()) {
        impact->ReturnsWhenDone = true;
        pool->effects.emplace_back(o);
    }
    return o;
}
