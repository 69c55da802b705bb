#include "app/AutoplayScripted.h"
#include "app/AutoplayFinger.h"

#include <cmath>
#include <cstdio>

#include "content/scenes/FirstMissionTraining.h"
#include "content/scenes/ScriptedScenes.h"
#include "content/templates/LevelCanvas.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace N = ScriptedNames;

using AutoplayUi::Find;

namespace AutoplayScripted {
std::vector<std::string> LevelScenes() { return {"Level_2_3", "Level_3_4"}; }

bool Step(const Tap& tap) {
    // The training's lessons point at a control: the finger presses it.
    if (Find(LevelCanvasNames::Controls, FirstMissionTraining::AidPointer)) {
        tap(LevelCanvasNames::Controls, LevelCanvasNames::AidKit, "aid-kit lesson: tapping the aid kit");
        return true;
    }
    if (Find("GrenadeOverlay", FirstMissionTraining::GrenadeGuide)) {
        tap("GrenadeOverlay", FirstMissionTraining::GrenadeGuide, "grenade lesson: tapping the grenade slot");
        return true;
    }
    if (Find(N::OfferView, N::Take)) {
        tap(N::OfferView, N::Take, "an offer: tapping Take");
        return true;
    }
    if (Transform* marker = Find(N::TimingView, N::Marker)) {
        // The marker grows from a quarter to full size; near full is the moment.
        const float fill = (marker->localScale().x - 0.25f) / 0.75f;
        // A white marker is still waiting for its try (it turns green or red once tried).
        auto* image = marker->gameObject()->GetComponent<Image>();
        const bool waiting = image && image->color.g > 0.9f && image->color.r > 0.9f;
        if (waiting && fill >= 0.84f && fill <= 0.93f) {
            char line[64];
            std::snprintf(line, sizeof line, "timing shot: marker at %d%%, shooting", static_cast<int>(std::lround(fill * 100)));
            tap(N::TimingView, N::Try, line);
        }
        return true;
    }
    return false;
}
}  // namespace AutoplayScripted
