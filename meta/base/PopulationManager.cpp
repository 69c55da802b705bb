/*
 * Keeps the list of places inhabitants can use and picks one for a unit. Points are held with the
 * highest Order first, and GetPoint draws at random among the free, accepted points of the top
 * Order. It does not reserve the result: the caller has to take the point.
 */
#include "meta/base/PopulationManager.h"

#include <algorithm>

#include "platform/core/Math.h"

namespace BasePopulation {

PopulationManager* PopulationManager::GetInstance() {
    if (!Instance) Instance = FindObjectOfType<PopulationManager>();
    return Instance.Get();
}

void PopulationManager::AddPoint(PopulationPoint* point) {
    if (!point) return;
    // Removing first keeps a point from being listed twice, and also drops references that have
    // gone empty.
    RemovePoint(point);
    PopulationPoints.emplace_back(point);
    std::stable_sort(PopulationPoints.begin(), PopulationPoints.end(), [](const Ref<PopulationPoint>& a, const Ref<PopulationPoint>& b) {
        return (a ? a->Order : 0) > (b ? b->Order : 0);
    });
}

void PopulationManager::RemovePoint(PopulationPoint* point) {
    std::erase_if(PopulationPoints, [point](const Ref<PopulationPoint>& p) { return !p || p.Get() == point; });
}

bool PopulationManager::GetPoint(PopulationType type, PopulationPoint*& point, PopulationPoint* exPoint) {
    point = nullptr;
    // Kept between calls: units choose a point as they wander, so the list is built every few seconds.
    static std::vector<PopulationPoint*> candidates;
    candidates.clear();
    candidates.reserve(PopulationPoints.size());  // room for every point at once: it never grows as units wander
    for (const Ref<PopulationPoint>& p : PopulationPoints)
        if (p && p->IsFree() && Accepts(p->UserType, type)) candidates.push_back(p.Get());
    if (candidates.empty()) return false;
    int best = candidates.front()->Order;
    for (PopulationPoint* p : candidates) best = std::max(best, p->Order);
    std::erase_if(candidates, [best](PopulationPoint* p) { return p->Order != best; });
    // The point just left is avoided if there is a choice. With free Orders 5, 5 and 3, the 3 is
    // dropped, then the left 5, so the other 5 wins; a sole candidate may be chosen again.
    if (exPoint && candidates.size() > 1) std::erase(candidates, exPoint);
    if (candidates.empty()) return false;
    point = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    return true;
}

}  // namespace BasePopulation
