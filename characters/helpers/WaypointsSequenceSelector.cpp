/*
 * Keeps the position in SelectedIndex and announces it through CurrentPoint, which NextPoint and
 * PrevPoint call after moving it.
 */
#include "characters/helpers/WaypointsSequenceSelector.h"

#include "platform/core/Log.h"

void WaypointsSequenceSelector::CurrentPoint() {
    const int count = static_cast<int>(Points.size());
    if (count == 0) {
        Log::Warning("WaypointsSequenceSelector: no points", gameObject());
        return;
    }
    // An index set out of range in the scene is wrapped instead of read past the list.
    if (SelectedIndex < 0 || SelectedIndex >= count) {
        Log::Warningf("WaypointsSequenceSelector: index {0} out of {1} points", SelectedIndex, count);
        // In C++ % keeps the sign, hence the added count: with 4 points, -1 gives -1 + 4 = 3, and
        // 9 gives 1.
        SelectedIndex = ((SelectedIndex % count) + count) % count;
    }
    SelectEvent.Invoke(Points[static_cast<size_t>(SelectedIndex)].Get());
}

void WaypointsSequenceSelector::NextPoint() {
    // With no points this goes to CurrentPoint for its warning and leaves the index alone.
    if (Points.empty()) return CurrentPoint();
    ++SelectedIndex;
    if (SelectedIndex >= static_cast<int>(Points.size())) SelectedIndex = 0;
    CurrentPoint();
}

void WaypointsSequenceSelector::PrevPoint() {
    if (Points.empty()) return CurrentPoint();
    --SelectedIndex;
    if (SelectedIndex < 0) SelectedIndex = static_cast<int>(Points.size()) - 1;
    CurrentPoint();
}
