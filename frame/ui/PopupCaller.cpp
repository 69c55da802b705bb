/*
 * Shows a dialog only if it could be built; a failed build leaves nothing to show.
 */
#include "frame/ui/PopupCaller.h"

#include "frame/ui/DialogPopup.h"


void PopupCaller::CallReference() {
    DialogPopup* popup = nullptr;
    if (DialogPopup::TryBuild(Reference, popup)) popup->Show();
}

void PopupCaller::Call(const std::string& key) {
    DialogPopup* popup = nullptr;
    if (DialogPopup::TryBuild(key, popup)) popup->Show();
}
