/*
 * Shows the one part whose health band holds the current Health, choosing again after each hit.
 */
#include "combat/props/DestructablePartlyObject.h"

#include <algorithm>

void DestructablePartlyObject::Awake() {
    if (SceneObject* n = NormalView.Get()) n->SetActive(true);
    if (SceneObject* d = DestroyView.Get()) d->SetActive(false);
    std::stable_sort(Parts.begin(), Parts.end(), [](const PartData& a, const PartData& b) { return a.Health < b.Health; });
    ChooseActivePart();
}

void DestructablePartlyObject::ChooseActivePart() {
    int active = -1;
    // Parts are sorted upwards, so the last match wins: with bands 0, 50 and 80, Health 60 shows
    // the second.
    for (int i = 0; i < static_cast<int>(Parts.size()); ++i)
        if (Parts[static_cast<size_t>(i)].Health <= Health) active = i;
    if (active < 0) return;
    for (int i = 0; i < static_cast<int>(Parts.size()); ++i)
        if (SceneObject* r = Parts[static_cast<size_t>(i)].Root.Get()) r->SetActive(i == active);
}
