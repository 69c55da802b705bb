#pragma once
// The consent popup's visual side: two labels and two buttons that the service layer's controller binds.
#include <functional>

#include "frame/ui/DialogPopup.h"
#include "platform/ui/Ui.h"
#include "services/consent/IPrivacyPolicyView.h"

class PrivacyPolicyView : public SceneComponent, public OrvantisSDK::IPrivacyPolicyView {
public:
    Ref<Text> Header;
    Ref<Text> Description;
    Ref<Text> LinkLabel;
    Ref<Text> AcceptLabel;
    Ref<Button> LinkButton;
    Ref<Button> AcceptButton;

    void SetLabels(const OrvantisSDK::PrivacyPolicyTexts& texts) override;
    void BindButtons(std::function<void()> onLink, std::function<void()> onAccept) override;
    void UnbindButtons() override;

    void Awake() override;
    // The popup opens itself: the service layer only builds it.
    void Start() override;

private:
    std::function<void()> _onLink, _onAccept;
};
