/*
 * Turns a template into a live dialog and carries its answer back to the caller. The key overload
 * finds the template and hands over to the template overload, which instantiates it, connects the
 * callback and returns the dialog still unshown, so the caller has to call Show. On failure the
 * out pointer is null and the result is false.
 */
#include "frame/ui/DialogPopup.h"

#include "frame/ui/PopupContainer.h"
#include "platform/core/Log.h"

// Replaces the controller's creation hook: the dialog initialises on its first Show, popup screen off.
void DialogPopup::Awake() {
    Vorn::UISystem::UIScreenView* view = PopupView.Get();
    if (!view) return;
    // The flag is read once here, so changing it after Awake no longer affects what happens on
    // close.
    if (DestroyAfterClose) view->HidedEvent.AddListener(this, [this] { Destroy(); });
    view->gameObject()->SetActive(false);
}

bool DialogPopup::TryBuild(const ObjectTemplate* reference, DialogPopup*& popup, std::function<void(int)> onResult) {
    popup = nullptr;
    PopupContainer* container = nullptr;
    if (!PopupContainer::TryGet(container)) return false;
    if (!reference || !reference->IsValid()) {
        Log::Error("Dialog template is missing");
        return false;
    }
    SceneObject* o = Instantiate(*reference, container->transform());
    DialogPopup* dialog = o ? o->GetComponent<DialogPopup>() : nullptr;
    if (!dialog) {
        // A template without a dialog is a content fault: nothing is shown and nothing leaks.
        Log::Error(fmt::format("Template '{0}' carries no DialogPopup", reference->key()));
        if (o) ::Destroy(o);
        return false;
    }
    // An empty function is not connected, because calling one throws.
    if (onResult) dialog->ResultEvent.AddListener([cb = std::move(onResult)](int r) { cb(r); });
    popup = dialog;
    return true;
}

bool DialogPopup::TryBuild(const std::string& key, DialogPopup*& popup, std::function<void(int)> onResult) {
    popup = nullptr;
    PopupContainer* container = nullptr;
    if (!PopupContainer::TryGet(container)) return false;
    const ObjectTemplate* t = TemplateRegistry::Find(key);
    if (!t) {
        Log::Error(fmt::format("Dialog '{0}' not found", key));
        return false;
    }
    return TryBuild(t, popup, std::move(onResult));
}

void DialogPopup::Reply(int result) {
    // Listeners run before the hide, since closing can destroy this dialog.
    ResultEvent.Invoke(result);
    if (HideAfterReply) Hide();
}

void DialogPopup::Destroy() { ::Destroy(gameObject()); }
