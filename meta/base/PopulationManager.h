#pragma once
// The registry of the base's enabled points, highest priority first, and the choice of a point for an
// inhabitant.
#include <vector>

#include "meta/base/PopulationPoint.h"

namespace BasePopulation {

class PopulationManager : public SceneComponent {
public:
    static inline std::vector<Ref<PopulationPoint>> PopulationPoints;
    static inline Ref<PopulationManager> Instance;
    static PopulationManager* GetInstance();

    static void AddPoint(PopulationPoint* point);
    static void RemovePoint(PopulationPoint* point);
    // A free point of the highest priority among those the type may use, at random; the point being left
    // (exPoint) only when it is the only one.
    static bool GetPoint(PopulationType type, PopulationPoint*& point, PopulationPoint* exPoint = nullptr);
};

}  // namespace BasePopulation
