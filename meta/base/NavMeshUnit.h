#pragma once
// An inhabitant that walks the base's navigation mesh from point to point, forever: choose a free point,
// walk to it, turn in, use it. It carries itself over off-mesh links.
#include "meta/base/PopulationPoint.h"
#include "meta/base/PopulationUnit.h"
#include "platform/core/Routine.h"
#include "platform/navigation/Navigation.h"

namespace BasePopulation {

class NavMeshUnit : public PopulationUnit {
public:
    Ref<PopulationPoint> TargetPoint;
    Ref<Transform> StayPoint;
    Ref<NavAgent> Agent;
    float RotateSpeed = 2;
    float MoveRotateSpeed = 2;
    // How long a unit waits at a point that controls the use for the use to begin (a dialog partner).
    float ArrivalTimeout = 10;

    void GoTo(PopulationPoint* point) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine WalkIE();
    void CrossLink();
    Ref<PopulationPoint> _violentPoint;
    bool _walking = false;
};

}  // namespace BasePopulation
