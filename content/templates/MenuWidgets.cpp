/*
 * Builds UI objects in code, each helper creating a RectTransform under the given parent and
 * returning the part the caller goes on to use. Box pins a fixed size to a single anchor point,
 * while Fill and Inset stretch with the parent. Labels, buttons and screens are made by adding
 * components to those rectangles.
 */
#include "content/templates/MenuWidgets.h"

using namespace Vorn::UISystem;

namespace MenuWidgets {

RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const Color* color) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(offset);
    if (color) r->gameObject()->AddComponent<Image>()->color = *color;
    return r;
}

RectTransform* Fill(const std::string& name, Transform* parent) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    return r;
}

// With stretched anchors the size delta is relative to the parent, so it is the negated sum of
// opposite insets, and the position moves the centre by half their difference. Insets of 10, 20,
// 30, 40 in a 400x300 parent give a delta of -40, -60 and a shift of -10, -10: a 360x240 box, 10
// from the left and 30 from the right.
RectTransform* Inset(const std::string& name, Transform* parent, Vector4 insets) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({-(insets.x + insets.z), -(insets.y + insets.w)});
    r->SetAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
    return r;
}

namespace {
// A caption lets taps through to what is under it.
Text* Caption(RectTransform* r, const std::string& text, int size, TextAnchor align) {
    auto* t = r->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}
}  // namespace

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, const std::string& text,
            int size, Vector2 box, TextAnchor align) {
    return Caption(Box(name, parent, anchor, offset, box), text, size, align);
}

Text* FillLabel(const std::string& name, Transform* parent, const std::string& text, int size, TextAnchor align) {
    return Caption(Fill(name, parent), text, size, align);
}

Button* TextButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const std::string& text, Color color, int fontSize) {
    RectTransform* r = Box(name, parent, anchor, offset, size, &color);
    auto* b = r->gameObject()->AddComponent<Button>();
    // Other builders find this child by the name "Label" to change the text later, so it must keep
    // that name.
    Label("Label", r->transform(), {0.5f, 0.5f}, {0, 0}, text, fontSize, size);
    return b;
}

// Creates the screen as a direct child of `controller`, stretched over it. The CanvasGroup gives
// the whole screen one alpha to fade.
UIScreenView* Screen(const std::string& name, Transform* controller, bool popup, float fadeSeconds) {
    RectTransform* r = Fill(name, controller);
    r->gameObject()->AddComponent<Canvas>();
    r->gameObject()->AddComponent<CanvasGroup>();
    auto* v = r->gameObject()->AddComponent<UIScreenView>();
    TransitionSettings s;
    s.Animation = AnimType::Fade;
    s.Duration = fadeSeconds;
    v->SetTransitionSettings(s);
    v->ScreenType = popup ? ScreenTypes::Popup : ScreenTypes::Normal;
    return v;
}

}  // namespace MenuWidgets
