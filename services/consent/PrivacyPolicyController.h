#pragma once
#include "platform/core/Object.h"
#include "services/consent/IPrivacyPolicyView.h"

namespace OrvantisSDK {

// The consent popup's logic: the link opens the policy, accept records the consent.
class PrivacyPolicyController final : public SceneComponent {
public:
    static constexpr const char* TemplateKey = "PrivacyPolicyPopup";
    void Awake() override;
    void OnDestroy() override;
    // With texts, overrides the labels; without, leaves them as authored.
    void SetTexts(const PrivacyPolicyTexts* texts);
    void OnLinkClicked();
    void OnAcceptClicked();

private:
    IPrivacyPolicyView* View() const;
};

}  // namespace OrvantisSDK
