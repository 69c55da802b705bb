#pragma once
#include "frame/ui/UIScreenController.h"

namespace Vorn::UISystem {

// A controller of one popup screen: the base of every dialog.
class UIScreenStandalonePopup : public UIScreenController {
public:
    Ref<UIScreenView> PopupView;
    bool SetAsLastSibling = true;
    void Show();
    void Hide();
};

}  // namespace Vorn::UISystem
