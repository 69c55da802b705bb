/*
 * Update polls the keys each frame and passes the matching way point to the player's GoTo.
 */
#pragma once
// Test scenes: the number keys send the player to the scene's six test way points.
#include "characters/Humanoid.h"
#include "characters/WayPoint.h"
#include "platform/core/Object.h"
#include "platform/ui/Input.h"

class ManualWayPointSelection : public SceneComponent {
public:
    Ref<Humanoid> Player;
    Ref<WayPoint> Empty, SitLeft, SitRight, StayLeft, StayRight, EmptyEmpty;

    void Update() override {
        if (!Player) return;
        // Keys 1 to 5 do not follow the field order: 2 and 3 are the Stay points, 4 and 5 the Sit
        // points. The table holds pointers to the fields, so the current way points are read, and
        // an unset one is skipped.
        const std::pair<KeyCode, Ref<WayPoint>*> keys[] = {{KeyCode::Alpha1, &Empty},    {KeyCode::Alpha2, &StayLeft},
                                                           {KeyCode::Alpha3, &StayRight}, {KeyCode::Alpha4, &SitLeft},
                                                           {KeyCode::Alpha5, &SitRight},  {KeyCode::Alpha0, &EmptyEmpty}};
        for (auto& [key, point] : keys)
            if (Input::GetKeyDown(key) && *point) Player->GoTo(point->Get());
    }
};
