/*
 * Ties the popup's buttons to the privacy policy service. The view is looked up by interface among
 * the object's own components at each use. Accepting only records the consent; the routine waiting
 * for that record removes the popup.
 */
#include "services/consent/PrivacyPolicyController.h"

#include "platform/core/Os.h"
#include "services/consent/IPrivacyPolicyService.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

IPrivacyPolicyView* PrivacyPolicyController::View() const {
    for (auto& c : gameObject()->components())
        if (auto* v = dynamic_cast<IPrivacyPolicyView*>(c.get())) return v;
    return nullptr;
}

void PrivacyPolicyController::Awake() {
    // Both callbacks hold this controller's raw pointer, so OnDestroy has to unbind them.
    if (auto* v = View()) v->BindButtons([this] { OnLinkClicked(); }, [this] { OnAcceptClicked(); });
}

void PrivacyPolicyController::OnDestroy() {
    if (auto* v = View()) v->UnbindButtons();
}

void PrivacyPolicyController::SetTexts(const PrivacyPolicyTexts* texts) {
    if (!texts) return;
    if (auto* v = View()) v->SetLabels(*texts);
}

void PrivacyPolicyController::OnLinkClicked() {
    if (auto* service = Orvantis::PrivacyPolicyService()) Os::OpenUrl(service->PrivacyPolicyLink());
}

void PrivacyPolicyController::OnAcceptClicked() {
    if (auto* service = Orvantis::PrivacyPolicyService()) service->AcceptPrivacyPolicy();
}

}  // namespace OrvantisSDK
