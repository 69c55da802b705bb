#pragma once
// The moving point a drone fights from: it glides to the selected position; the drone follows it.
#include <vector>

#include "platform/core/Object.h"

class QuadrocopterCombatPoint : public SceneComponent {
public:
    struct CombatPointData {
        Ref<Transform> Point;
        float StayTime = 3;
        float StayRandomPercent = 0.2f;  // a fraction: 0.2 = +-20 %
    };

    int SelectedIndex = 0;
    float MoveSpeed = 2;
    std::vector<CombatPointData> Positions;

    const CombatPointData* GetData() const;
    void NextPoint() { SelectedIndex = SelectedIndex + 1 >= static_cast<int>(Positions.size()) ? 0 : SelectedIndex + 1; }
    void Update() override;
};
