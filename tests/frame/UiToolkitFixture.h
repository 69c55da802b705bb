#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ui/UIScreenController.h"
#include "support/UiFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

// The toolkit's tests run on the same screen and canvas as the engine's UI tests.
class UiToolkitFixture : public UiFixture {};

// A full-screen screen under a controller, with its canvas, group and a ray-target image.
inline Vorn::UISystem::UIScreenView* MakeScreen(Transform* controller, const std::string& name,
                                                Vorn::UISystem::AnimType anim, float duration,
                                                Vorn::UISystem::ScreenTypes type = Vorn::UISystem::ScreenTypes::Normal) {
    using namespace Vorn::UISystem;
    auto* r = RectTransform::Create(name, controller);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->gameObject()->AddComponent<Canvas>();
    r->gameObject()->AddComponent<CanvasGroup>();
    r->gameObject()->AddComponent<Image>();
    auto* v = r->gameObject()->AddComponent<UIScreenView>();
    TransitionSettings s;
    s.Animation = anim;
    s.Duration = duration;
    v->SetTransitionSettings(s);
    v->ScreenType = type;
    return v;
}

// Records the phases of a screen as "<name>:<phase>".
inline void Watch(Vorn::UISystem::UIScreenView* v, std::vector<std::string>& log) {
    std::string n = v->gameObject()->name;
    v->ShowingEvent.AddListener([&log, n] { log.push_back(n + ":Showing"); });
    v->ShowedEvent.AddListener([&log, n] { log.push_back(n + ":Showed"); });
    v->HidingEvent.AddListener([&log, n] { log.push_back(n + ":Hiding"); });
    v->HidedEvent.AddListener([&log, n] { log.push_back(n + ":Hided"); });
}
