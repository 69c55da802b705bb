/*
 * Holds its caller back until consent is stored. InitializeGDPR shows the popup and waits on the
 * preference, and AcceptPrivacyPolicy writes it; the stored value is their only link, so consent
 * given in an earlier run skips the popup.
 */
#include "services/consent/PrivacyPolicyService.h"

#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "services/Orvantis.h"
#include "services/consent/PrivacyPolicyConstants.h"
#include "services/consent/PrivacyPolicyController.h"

namespace OrvantisSDK {

Routine PrivacyPolicyService::InitializeGDPR() {
    auto accepted = [] { return PreferenceStore::GetInt(PrivacyPolicyConstants::GdprKey, 0) != 0; };
    if (accepted()) co_return;
    Orvantis::LogInfo("Request GDPR");
    Ref<SceneObject> popup;
    const ObjectTemplate* source = TemplateRegistry::Find(_settings.PrivacyPolicyTemplate);
    if (!source) {
        // Without a popup nobody can accept; keep waiting (the consent is never assumed).
        Orvantis::LogError("Privacy policy template '" + _settings.PrivacyPolicyTemplate + "' not found");
    } else if (SceneObject* o = Instantiate(*source)) {
        popup = o;
        if (auto* controller = o->GetComponent<PrivacyPolicyController>())
            controller->SetTexts(_settings.PrivacyPolicyTexts ? &*_settings.PrivacyPolicyTexts : nullptr);
        else
            Orvantis::LogError("Privacy policy template has no PrivacyPolicyController");
    }
    // The check captures nothing and reads the store afresh each time, so any non-zero value ends
    // the wait, whoever wrote it.
    co_await Wait::Until(accepted);
    // Empty when the template was missing or gave no object.
    if (popup) Destroy(popup.Get());
}

void PrivacyPolicyService::AcceptPrivacyPolicy() { PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1); }

}  // namespace OrvantisSDK
