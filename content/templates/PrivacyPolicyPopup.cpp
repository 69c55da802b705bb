// The consent popup: a full-screen dimmed dialog over every canvas with the policy text, a link to the
// policy and the accept button. Built by the service layer from its template key.
#include "content/templates/MenuWidgets.h"
#include "content/templates/PrivacyPolicyView.h"
#include "frame/ui/DialogPopup.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "services/consent/PrivacyPolicyController.h"

namespace {
using MenuWidgets::FillLabel;

// Anchored to the bottom centre of the parent, so position is measured from there and the size
// delta is the full size, 320 by 90. The label comes back through the reference because the view
// needs it apart from the button.
Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Color color, const std::string& text,
                   Text*& label) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors({0.5f, 0}, {0.5f, 0});
    r->SetSizeDelta({320, 90});
    r->SetAnchoredPosition(position);
    r->gameObject()->AddComponent<Image>()->color = color;
    auto* button = r->gameObject()->AddComponent<Button>();
    label = FillLabel("Label", r->transform(), text, 32, TextAnchor::MiddleCenter);
    return button;
}

SceneObject* BuildPrivacyPolicyPopup(Transform* parent) {
    CreationBatch batch;
    RectTransform* root = RectTransform::Create(OrvantisSDK::PrivacyPolicyController::TemplateKey, parent);
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = 500;  // above the game's canvases, below the load screen
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Width and height count equally in the scale, so the sizes below are in units of a 1920 by
    // 1080 screen.
    scaler->matchWidthOrHeight = 0.5f;

    // The screen: dims and blocks everything below while it is open.
    RectTransform* viewRect = MenuWidgets::Fill("View", root->transform());
    viewRect->gameObject()->AddComponent<CanvasGroup>();
    viewRect->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* screen = viewRect->gameObject()->AddComponent<Vorn::UISystem::UIScreenView>();
    screen->ScreenType = Vorn::UISystem::ScreenTypes::Popup;
    Vorn::UISystem::TransitionSettings transition;
    transition.Animation = Vorn::UISystem::AnimType::Fade;
    transition.Duration = 0.2f;
    screen->SetTransitionSettings(transition);

    RectTransform* panel = RectTransform::Create("Panel", viewRect->transform());
    panel->SetSizeDelta({1000, 620});
    panel->gameObject()->AddComponent<Image>()->color = Color(0.16f, 0.17f, 0.19f, 1);

    Text* header = FillLabel("Header", panel->transform(), "Privacy policy", 48, TextAnchor::UpperCenter);
    // Inset by 40 on the left, right and top; the bottom stays at the panel's edge because the
    // text hangs from the top.
    header->rectTransform()->SetOffsetMin({40, 0});
    header->rectTransform()->SetOffsetMax({-40, -40});
    Text* description = FillLabel("Description", panel->transform(),
                                  "We use analytics and advertising services to improve the game and keep it free. "
                                  "Please read our privacy policy and accept it to continue.",
                                  30, TextAnchor::MiddleCenter);
    // Leaves 1000 - 60 - 60 = 880 by 620 - 160 - 120 = 340 for the text. The 120 clears the header
    // and the 160 clears the buttons, which reach up to 100 + 45 = 145 with a centred pivot.
    description->rectTransform()->SetOffsetMin({60, 160});
    description->rectTransform()->SetOffsetMax({-60, -120});

    Text* linkLabel = nullptr;
    Text* acceptLabel = nullptr;
    Button* link = MakeButton("LinkButton", panel->transform(), {-200, 100}, Color(0.3f, 0.32f, 0.36f, 1),
                              "Privacy policy", linkLabel);
    Button* accept = MakeButton("AcceptButton", panel->transform(), {200, 100}, Color(0.2f, 0.55f, 0.25f, 1),
                                "Accept", acceptLabel);

    auto* dialog = root->gameObject()->AddComponent<DialogPopup>();
    dialog->PopupView = screen;
    dialog->DestroyAfterClose = false;  // the service layer removes it once the consent is stored
    // The link is one of the dialog's buttons too, and following it is a reply without consent, so
    // a reply must not take the popup away.
    dialog->HideAfterReply = false;
    dialog->Buttons = {link, accept};

    // Sits on the same object as the dialog because the view's Start finds the dialog with
    // GetComponent.
    auto* view = root->gameObject()->AddComponent<PrivacyPolicyView>();
    view->Header = header;
    view->Description = description;
    view->LinkLabel = linkLabel;
    view->AcceptLabel = acceptLabel;
    // Both buttons must be set before the view's Awake runs: it adds listeners only to buttons it
    // finds there, and a later assignment would leave the clicks unheard.
    view->LinkButton = link;
    view->AcceptButton = accept;
    root->gameObject()->AddComponent<OrvantisSDK::PrivacyPolicyController>();
    return root->gameObject();
}

// Static construction registers the builder under the key that the root object also takes as its
// name.
const TemplateRegistration s_privacyPolicyPopup(OrvantisSDK::PrivacyPolicyController::TemplateKey,
                                                "7c1f3a52-privacy-policy-popup", &BuildPrivacyPolicyPopup);
}  // namespace
