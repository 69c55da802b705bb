/*
 * Forwards show and hide requests to the popup's view, if one is set.
 */
#include "frame/ui/UIScreenStandalonePopup.h"

namespace Vorn::UISystem {

void UIScreenStandalonePopup::Show() {
    if (UIScreenView* v = PopupView.Get()) v->Show(false);
    // The reordering happens even when no view is set.
    if (SetAsLastSibling) transform()->SetAsLastSibling();
}

void UIScreenStandalonePopup::Hide() {
    if (UIScreenView* v = PopupView.Get()) v->Hide(true);
}

}  // namespace Vorn::UISystem
