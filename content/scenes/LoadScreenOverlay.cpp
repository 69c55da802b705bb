/*
 * Builds a black canvas above the others, gives it a fader over a canvas group that starts
 * transparent, and returns the inactive LoadScreen wired to that fader.
 */
#include "content/scenes/LoadScreenOverlay.h"

#include "frame/ui/CanvasFader2.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

LoadScreen* PlaceLoadScreen(Transform* parent, float fadeTime) {
    CreationBatch batch;
    RectTransform* root = RectTransform::Create("LoadScreen", parent);
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;  // over every other canvas, the consent popup included
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    RectTransform* black = RectTransform::Create("Black", root->transform());
    // Anchors at opposite corners with no size delta stretch the image over the whole canvas at
    // every resolution.
    black->SetAnchors({0, 0}, {1, 1});
    black->SetSizeDelta({0, 0});
    black->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 1);
    auto* fader = root->gameObject()->AddComponent<CanvasFader2>();
    fader->CanvasGroup = group;
    fader->FadeTime = fadeTime;
    auto* loader = root->gameObject()->AddComponent<LoadScreen>();
    loader->Fader = fader;
    root->gameObject()->SetActive(false);
    return loader;
}
