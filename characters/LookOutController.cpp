/*
 * Both methods write all three fields before StateChanged, so LookOutEvent listeners read a
 * complete state.
 */
#include "characters/LookOutController.h"

void LookOutController::ForceOut() {
    IsTransition = true;
    LookOutValue = 1;
    IsLookOut = true;
    StateChanged();
}

void LookOutController::ForceHide() {
    IsTransition = false;
    LookOutValue = 0;
    IsLookOut = false;
    StateChanged();
}
