#pragma once
// Small builders of the menu's UI: panels, labels, buttons and screens in reference pixels (1920x1080).
#include <string>

#include "frame/ui/UIScreenView.h"
#include "platform/ui/Ui.h"

namespace MenuWidgets {
inline const Color Panel{0.1f, 0.12f, 0.15f, 0.9f};
inline const Color Accent{0.85f, 0.55f, 0.15f, 1};

RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const Color* color = nullptr);
RectTransform* Fill(const std::string& name, Transform* parent);
// The insets are left, bottom, right, top in reference pixels.
RectTransform* Inset(const std::string& name, Transform* parent, Vector4 insets);
Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, const std::string& text,
            int size = 32, Vector2 box = {400, 50}, TextAnchor align = TextAnchor::MiddleCenter);
// A label over the whole of its parent.
Text* FillLabel(const std::string& name, Transform* parent, const std::string& text, int size,
                TextAnchor align = TextAnchor::MiddleCenter);
Button* TextButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const std::string& text, Color color = Accent, int fontSize = 34);
// A screen of `controller` that fades in and out over `fadeSeconds`.
Vorn::UISystem::UIScreenView* Screen(const std::string& name, Transform* controller, bool popup = false,
                                     float fadeSeconds = 0.15f);
}  // namespace MenuWidgets
