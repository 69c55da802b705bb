/*
 * Mirrors a target's selection onto a marker and body renderers by listening to its change event.
 */
#include "actors/targets/PlayerShootTargetVisualizer.h"

#include "actors/targets/ForPlayerShootTarget.h"

void PlayerShootTargetVisualizer::Start() {
    ForPlayerShootTarget* target = Target.Get();
    if (!target) return;
    _token = target->ChangeSelectionEvent.AddListener(this, [this](bool selected) { Apply(selected); });
    // Shows a selection made before the listener was added.
    Apply(target->IsSelected);
}

void PlayerShootTargetVisualizer::OnDestroy() {
    if (ForPlayerShootTarget* target = Target.Get()) target->ChangeSelectionEvent.RemoveListener(_token);
}

void PlayerShootTargetVisualizer::Apply(bool selected) {
    if (SceneObject* v = Visualizer.Get()) v->SetActive(selected);
    for (const auto& ref : BodyVisualizer) {
        Renderer* r = ref.Get();
        if (!r) continue;
        // The renderer's current block is read first, so writing it back keeps its other
        // properties.
        r->GetPropertyBlock(_block);
        _block.SetInt("_FresnelEnable", selected ? 1 : 0);
        r->SetPropertyBlock(_block);
    }
}
