/*
 * Fills the consent popup's labels and passes its button clicks on to callbacks that can be
 * replaced or cleared at any time, because the listeners are added once in Awake and look the
 * callbacks up on each click.
 */
#include "content/templates/PrivacyPolicyView.h"

namespace {
// An empty text keeps what the template put in the label.
void SetIfGiven(const Ref<Text>& label, const std::string& text) {
    if (label && !text.empty()) label->SetText(text);
}
}  // namespace

void PrivacyPolicyView::SetLabels(const OrvantisSDK::PrivacyPolicyTexts& texts) {
    SetIfGiven(Header, texts.Header);
    SetIfGiven(Description, texts.Description);
    SetIfGiven(LinkLabel, texts.Link);
    SetIfGiven(AcceptLabel, texts.AcceptButton);
}

void PrivacyPolicyView::BindButtons(std::function<void()> onLink, std::function<void()> onAccept) {
    _onLink = std::move(onLink);
    _onAccept = std::move(onAccept);
}

void PrivacyPolicyView::UnbindButtons() {
    _onLink = nullptr;
    _onAccept = nullptr;
}

void PrivacyPolicyView::Awake() {
    if (LinkButton) LinkButton->onClick.AddListener(this, [this] {
        if (_onLink) _onLink();
    });
    if (AcceptButton) AcceptButton->onClick.AddListener(this, [this] {
        if (_onAccept) _onAccept();
    });
}

void PrivacyPolicyView::Start() {
    if (auto* popup = GetComponent<DialogPopup>()) popup->Show();
}
