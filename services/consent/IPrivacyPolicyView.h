#pragma once
// What the consent popup's visual template offers its controller: four labels and two buttons. The UI
// template puts a component implementing it beside PrivacyPolicyController.
#include <functional>

#include "services/consent/PrivacyPolicyTexts.h"

namespace OrvantisSDK {
class IPrivacyPolicyView {
public:
    virtual ~IPrivacyPolicyView() = default;
    virtual void SetLabels(const PrivacyPolicyTexts& texts) = 0;
    virtual void BindButtons(std::function<void()> onLink, std::function<void()> onAccept) = 0;
    virtual void UnbindButtons() = 0;
};
}  // namespace OrvantisSDK
