/*
 * Runs one tutorial step from activation to completion or failure, sharing a single active slot in
 * TutorialsHandler with the other steps. TryActivate shows the content and takes the slot;
 * Complete stores the flag and Fail does not, and both free the slot before raising their event so
 * that a listener can start another step.
 */
#include "levels/tutorials/TutorialObject.h"

#include "levels/tutorials/TutorialsHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"

const std::string& TutorialObject::KeptKey() const {
    const std::string& prefix = TutorialKeyPrefix;
    // Compares the cached key in two pieces, so an unchanged ID builds no new string. With ID
    // "Tutorial_1" the key is "Tutorial_Tutorial_1"; a changed ID rebuilds it.
    const bool same = _key.size() == prefix.size() + ID.size() && _key.compare(0, prefix.size(), prefix) == 0 &&
                      _key.compare(prefix.size(), std::string::npos, ID) == 0;
    if (!same) _key = GetTutorialKey();
    return _key;
}

bool TutorialObject::IsCompleted() const { return UseKey && PreferenceStore::GetInt(KeptKey(), 0) != 0; }

bool TutorialObject::TryActivate() {
    if (TutorialsHandler::IsActive()) return false;
    if (IsCompleted()) {
        if (Content) Content->SetActive(false);
        return false;
    }
    if (InstantiateContent) {
        if (ContentTemplate && ContentTemplate->IsValid())
            _instance = Instantiate(*ContentTemplate, transform());
        else
            Log::Error(fmt::format("Tutorial step '{0}' has no content template to copy", ID), gameObject());
    } else if (Content) {
        Content->SetActive(true);
    }
    // Listeners run with the content already shown but before the handler records this step as
    // active.
    ActivateEvent.Invoke();
    TutorialsHandler::Activate(gameObject());
    return true;
}

// The handler is freed before CompleteEvent: a chain's next step is activated from that event, and would be
// refused while this one still counted as active.
void TutorialObject::Complete() {
    SetAsComplete();
    TutorialsHandler::Complete();
    CompleteEvent.Invoke();
}

void TutorialObject::Fail(const std::string& reason) {
    Log::Warning(fmt::format("Tutorial step '{0}' failed: {1}", ID, reason), gameObject());
    if (InstantiateContent) {
        if (SceneObject* copy = _instance.Get()) copy->SetActive(false);
    } else if (Content) {
        Content->SetActive(false);
    }
    // The slot is freed only if this step holds it, so failing a step that was never activated
    // does not end another one.
    if (TutorialsHandler::ActiveTutorialObject() == gameObject()) TutorialsHandler::Complete();
    FailEvent.Invoke();
}

void TutorialObject::SetAsComplete() {
    if (!UseKey) return;
    PreferenceStore::SetInt(GetTutorialKey(), 1);
    PreferenceStore::Flush();
}

void TutorialObject::DeleteKey() { PreferenceStore::DeleteKey(GetTutorialKey()); }

void TutorialObject::OnEnable() {
    if (ActiveOnEnable) TryActivate();
}

void TutorialObject::OnDestroy() { TutorialsHandler::OnStepDestroyed(gameObject()); }
