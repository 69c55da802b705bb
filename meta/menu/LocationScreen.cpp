/*
 * Links one location's points to the shared info panel and measures its progress. Init has to
 * supply the owning map, because the panel is reached through MapScreen. Selecting a point opens
 * the panel, while deselecting it or hiding the screen closes it. When the screen shows, OnShowing
 * refreshes the points and selects the first open, unfinished mission.
 */
#include "meta/menu/LocationScreen.h"

#include <cmath>

#include "meta/menu/LevelInfoScreen.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/LevelsMapScreen.h"
#include "platform/core/Log.h"

void LocationScreen::Init(LevelsMapScreen* owner) {
    MapScreen = owner;
    SelectableObjectsController* s = Selector.Get();
    // Children are registered only if the list is empty, so objects already listed are kept and
    // not added twice.
    if (s && s->Objects.empty())
        for (SelectableObject* o : GetComponentsInChildren<SelectableObject>(false)) s->RegItem(o);
}

void LocationScreen::Awake() {
    if (SelectableObjectsController* s = Selector.Get()) {
        s->SelectEvent.AddListener(this, [this](SelectableObject* p) { OnSelect(p); });
        s->DeselectEvent.AddListener(this, [this](SelectableObject* p) { OnDeselect(p); });
    }
    if (auto* v = ScreenView.Get()) {
        v->ShowingEvent.AddListener(this, [this] { OnShowing(); });
        v->HidingEvent.AddListener(this, [this] { HideInfo(); });
    }
}

std::vector<LevelMapPoint*> LocationScreen::Points() {
    std::vector<LevelMapPoint*> out;
    if (SelectableObjectsController* s = Selector.Get())
        for (const auto& m : s->Objects)
            if (auto* p = dynamic_cast<LevelMapPoint*>(m.Get()); p && p->Mission.Get()) out.push_back(p);
    return out;
}

float LocationScreen::GetProgress() {
    if (AlwaysLocked || !_active || !Selector || Selector->Objects.empty()) return 0;
    std::vector<LevelMapPoint*> points = Points();
    if (points.empty()) return 0;
    float sum = 0;
    for (LevelMapPoint* p : points) sum += p->Mission->GetProgress();
    // Missions weigh the same whatever their number of levels: progress of 1.0 and 0.5 gives 0.75,
    // shown as 75.
    return sum / static_cast<float>(points.size());
}

// Under the default rounding mode, halves go to the even number: 0.125 gives 12.5 and is shown as
// 12.
int LocationScreen::GetProgressP() { return static_cast<int>(std::nearbyint(GetProgress() * 100)); }

bool LocationScreen::IsFullyComplete() {
    if (AlwaysLocked || !_active) return false;
    std::vector<LevelMapPoint*> points = Points();
    // Without this check the loop below would find nothing unfinished, and an empty map would
    // count as complete and open the next location.
    if (points.empty()) return false;
    for (LevelMapPoint* p : points) {
        MissionSO* m = p->Mission.Get();
        if (m->GetCompletedLevelCount() < m->LevelCount()) return false;
    }
    return true;
}

void LocationScreen::OnSelect(SelectableObject* point) {
    auto* p = dynamic_cast<LevelMapPoint*>(point);
    LevelsMapScreen* map = MapScreen.Get();
    if (p && map && map->LevelInfo) map->LevelInfo->Show(p);
}

void LocationScreen::OnDeselect(SelectableObject*) { HideInfo(); }

void LocationScreen::HideInfo() {
    LevelsMapScreen* map = MapScreen.Get();
    if (map && map->LevelInfo) map->LevelInfo->Hide();
}

void LocationScreen::OnShowing() {
    SelectableObjectsController* s = Selector.Get();
    if (!s) return;
    // Clears the previous selection before the points are refreshed. Refreshing them all comes
    // next, since UpdateState sets CanSelect and the selection below should work on current
    // states.
    s->DeselectsAll();
    for (const auto& m : s->Objects)
        if (auto* p = dynamic_cast<LevelMapPoint*>(m.Get())) p->UpdateState();
    for (const auto& m : s->Objects) {
        auto* p = dynamic_cast<LevelMapPoint*>(m.Get());
        if (!p) continue;
        MissionSO* mission = p->Mission.Get();
        if (!mission) {
            // A point without a mission is logged and skipped, so one badly set point does not
            // stop the search.
            Log::Error("Mission data in not set", p->gameObject());
            continue;
        }
        // Stops at the first match in list order. If all open missions are complete, nothing is
        // selected here.
        if (mission->IsActive() && !mission->IsComplite()) {
            p->Select();
            break;
        }
    }
}
