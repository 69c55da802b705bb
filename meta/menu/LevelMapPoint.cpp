/*
 * Turns a mission's state into the look of its map point. Lock and Unlock store the mission's
 * active flag and then call UpdateState, which reads it back. CompliteAll and UnCompliteAll change
 * only the mission, so the point looks the same until UpdateState next runs.
 */
#include "meta/menu/LevelMapPoint.h"

#include "platform/store/Preferences.h"

void LevelMapPoint::UpdateState() {
    MissionSO* mission = Mission.Get();
    // A point without a mission counts as locked, and open being true also guarantees that the
    // mission pointer below is set.
    const bool open = mission && mission->IsActive();
    if (SceneObject* o = Active.Get()) o->SetActive(open);
    if (SceneObject* o = Locked.Get()) o->SetActive(!open);
    if (Image* bar = ProgressBarView.Get()) bar->SetFillAmount(open ? mission->GetProgress() : 0);
    if (Text* t = ProgressTextView.Get())
        t->SetText(open ? std::to_string(mission->GetCompletedLevelCount()) + "/" + std::to_string(mission->LevelCount())
                        : std::string("-/-"));
    CanSelect = open;
    // A point that gets locked while selected must not stay selected.
    if (!open && IsSelected()) Deselect();
}

void LevelMapPoint::Lock() {
    if (MissionSO* m = Mission.Get()) PreferenceStore::SetInt(m->ActiveKey(), 0);
    UpdateState();
}

void LevelMapPoint::Unlock() {
    if (MissionSO* m = Mission.Get()) PreferenceStore::SetInt(m->ActiveKey(), 1);
    UpdateState();
}

void LevelMapPoint::CompliteAll() {
    if (MissionSO* m = Mission.Get()) m->CompleteAll();
}

void LevelMapPoint::UnCompliteAll() {
    if (MissionSO* m = Mission.Get()) m->UnCompleteAll();
}
