/*
 * Glides this transform toward the selected position at a steady MoveSpeed, and stands still when
 * the index or its point is not valid.
 */
#include "actors/enemies/QuadrocopterCombatPoint.h"

#include "platform/core/Time.h"

const QuadrocopterCombatPoint::CombatPointData* QuadrocopterCombatPoint::GetData() const {
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Positions.size())) return nullptr;
    // Points into Positions, so it must not be kept across changes to that vector.
    return &Positions[static_cast<size_t>(SelectedIndex)];
}

void QuadrocopterCombatPoint::Update() {
    const CombatPointData* data = GetData();
    if (!data || !data->Point) return;
    transform()->SetPosition(Vector3::MoveTowards(transform()->position(), data->Point->position(), MoveSpeed * Time::deltaTime()));
}
