/*
 * Compares the activator's state in the hierarchy with Showed each frame and applies it only on a
 * change; a missing activator counts as hidden.
 */
#include "meta/base/MetaBaseRenderer.h"

void MetaBaseRenderer::Apply() {
    ShowEvent.Invoke(Showed);
    ShowInvertEvent.Invoke(!Showed);
    for (const Ref<SceneObject>& o : HideableObjects)
        if (o) o->SetActive(Showed);
}

void MetaBaseRenderer::Update() {
    SceneObject* activator = ObjectActivator.Get();
    const bool shown = activator && activator->activeInHierarchy();
    if (shown == Showed) return;
    Showed = shown;
    Apply();
}
