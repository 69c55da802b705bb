/*
 * Builds a two-step hint chain and wires it by events. A tap on a panel's button completes its
 * step, which hides the panel; the aim step then activates the cover step, and the cover step
 * completes the level's lesson. Steps live under the returned root, while their panels sit on a
 * separate canvas, so the level-end listeners handle both.
 */
#include "content/scenes/FirstLevelTutorial.h"

#include <vector>

#include "content/scenes/LevelBuilder.h"
#include "content/templates/MenuWidgets.h"
#include "frame/EventSOListener.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace MenuWidgets;

namespace {
const Color kHint{0.05f, 0.07f, 0.1f, 0.85f};

// A hint panel at the top of the screen with its "got it" button; only the button takes touches, so the
// level plays on under it.
TutorialObject* HintStep(const char* id, Transform* parent, Transform* canvas, const char* text) {
    // StartFirstLevelTutorial finds the first step by this name, so the prefix and the id must
    // stay in step with the path used there.
    SceneObject* o = SceneObject::Create(std::string("Tutorial_") + id, parent);
    auto* step = o->AddComponent<TutorialObject>();
    step->ID = id;
    RectTransform* panel = Box(std::string(id) + "_Hint", canvas, {0.5f, 1}, {0, -110}, {900, 130}, &kHint);
    panel->GetComponent<Image>()->raycastTarget = false;
    Label("Text", panel->transform(), {0.5f, 0.5f}, {-90, 0}, text, 34, {680, 110});
    Button* ok = TextButton("GotItButton", panel->transform(), {1, 0.5f}, {-100, 0}, {160, 90}, "明白", Accent, 34);
    // Hidden from the start; the step receives the panel as its Content.
    panel->gameObject()->SetActive(false);
    step->Content = panel->gameObject();
    // The callbacks hold Refs and test them, since a step or panel may be destroyed before its
    // event fires.
    Ref<TutorialObject> ref = step;
    ok->onClick.AddListener(step, [ref] { if (ref) ref->Complete(); });
    step->CompleteEvent.AddListener(step, [p = Ref<SceneObject>(panel->gameObject())] { if (p) p->SetActive(false); });
    return step;
}
}  // namespace

SceneObject* PlaceFirstLevelTutorial(bool startAtOnce) {
    SceneObject* root = SceneObject::Create("Tutorials");
    root->AddComponent<TutorialsHandler>();
    auto* level = root->AddComponent<TutorialLevel>();

    // Created without a parent, so switching off or destroying the root does not reach the hints.
    RectTransform* canvas = RectTransform::Create("TutorialCanvas");
    canvas->gameObject()->AddComponent<Canvas>()->sortingOrder = 10;
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    // Panel sizes and offsets in HintStep are in units of this 1920 by 1080 reference.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;

    TutorialObject* aim = HintStep("Level1_Aim", root->transform(), canvas->transform(), "拖动屏幕瞄准，按住开火键射击");
    aim->ActiveOnEnable = startAtOnce;
    TutorialObject* cover = HintStep("Level1_Cover", root->transform(), canvas->transform(), "松开开火键，躲回掩体后换弹");
    aim->CompleteEvent.AddListener(cover, [c = Ref<TutorialObject>(cover)] { if (c) c->Activate(); });
    cover->CompleteEvent.AddListener(level, [l = Ref<TutorialLevel>(level)] { if (l) l->Complete(); });

    // The fight's hints go when the level ends, won or lost: none stays over the result screens. A hint put
    // away like this is not remembered as seen, so it shows again on the next visit.
    Ref<SceneObject> hintCanvas = canvas->gameObject();
    const std::vector<Ref<SceneObject>> steps = {aim->gameObject(), cover->gameObject()};
    for (const char* channel : {LevelAssets::WinEvent, LevelAssets::FailEvent}) {
        // A listener has a single Listen channel, so winning and losing each get an object of
        // their own.
        auto* end = SceneObject::Create("HintsEnd", root->transform())->AddComponent<EventSOListener>();
        end->Listen = AssetRef<EventSO>(channel);
        end->CallEvent.AddListener(end, [hintCanvas, steps](const std::string&, const EventValues*) {
            // The canvas goes first, which hides both panels whichever step is current.
            if (hintCanvas) hintCanvas->SetActive(false);
            // The handler is told to complete only when its active step belongs to this chain, so
            // another lesson's step is left alone.
            for (const Ref<SceneObject>& step : steps)
                if (step && TutorialsHandler::ActiveTutorialObject() == step.Get()) TutorialsHandler::Complete();
        });
    }
    return root;
}

// Meant for a chain placed with startAtOnce false. A null root or a missing first step is ignored,
// and TryActivate may decline to show the hint.
void StartFirstLevelTutorial(SceneObject* root) {
    if (!root) return;
    if (Transform* aim = root->transform()->Find("Tutorial_Level1_Aim"))
        if (auto* step = aim->gameObject()->GetComponent<TutorialObject>()) step->TryActivate();
}
