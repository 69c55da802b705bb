// The first scene: the start-up (GameInitializer with its load screen), the publisher's service facade, the
// persistent helpers (network time owner, main-thread queue, scene save record), the app-version record, the frame singletons
// and a UI canvas with a popup container for dialogs.
#include "content/scenes/FrameSingletons.h"
#include "content/scenes/LoadScreenOverlay.h"
#include "frame/AppVersionResolver.h"
#include "frame/EntitySerializer.h"
#include "frame/GameInitializer.h"
#include "frame/StaticObject.h"
#include "frame/UTDispatcher.h"
#include "frame/ui/PopupContainer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "services/Orvantis.h"

namespace {
void BuildInit() {
    SceneObject::Create("Orvantis")->AddComponent<OrvantisSDK::Orvantis>();
    SceneObject::Create("StaticObject")->AddComponent<StaticObject>();
    SceneObject::Create("UTDispatcher")->AddComponent<UTDispatcher>();
    SceneObject::Create("AppVersionResolver")->AddComponent<AppVersionResolver>();
    SceneObject::Create("EntitySerializer")->AddComponent<EntitySerializer>();
    PlaceFrameSingletons();

    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    RectTransform* popups = RectTransform::Create("Popups", canvas->transform());
    popups->SetAnchors({0, 0}, {1, 1});
    popups->SetSizeDelta({0, 0});
    popups->gameObject()->AddComponent<PopupContainer>();

    LoadScreen* loader = PlaceLoadScreen();
    SceneObject::Create("GameInitializer")->AddComponent<GameInitializer>()->Loader = loader;
}
const SceneRecipeRegistration s_init("Init", &BuildInit);
}  // namespace
