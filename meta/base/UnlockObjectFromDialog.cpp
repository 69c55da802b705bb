/*
 * Builds and shows the dialog; a negative result hides it, and a failed build leaves the previous
 * reference.
 */
#include "meta/base/UnlockObjectFromDialog.h"

void UnlockObjectFromDialog::OpenDialog() {
    DialogPopup* popup = nullptr;
    if (!DialogPopup::TryBuild(Dialog, popup)) return;
    _activeDialog = popup;
    Ref<DialogPopup> ref = popup;
    popup->ResultEvent.AddListener(popup, [ref](int result) {
        if (result < 0 && ref) ref->Hide();
    });
    popup->Show();
}
