#pragma once
// Opens a dialog popup from the content catalogue; a cancel closes it, other answers are the scene's.
#include "frame/ui/DialogPopup.h"

class UnlockObjectFromDialog : public SceneComponent {
public:
    const ObjectTemplate* Dialog = nullptr;

    void OpenDialog();
    DialogPopup* ActiveDialog() const { return _activeDialog.Get(); }

private:
    Ref<DialogPopup> _activeDialog;
};
