/*
 * Fills transition settings from JSON, one named field at a time, and registers the asset class
 * that wraps them.
 */
#include "frame/ui/TransitionSettings.h"

namespace Vorn::UISystem {

void TransitionSettings::Read(const Json& j) {
    JsonRead::Field(j, "Animation", Animation);
    JsonRead::Field(j, "Side", Side);
    JsonRead::Field(j, "Duration", Duration);
    JsonRead::Field(j, "Curve", Curve);
    JsonRead::Field(j, "CrossFade", CrossFade);
}

}  // namespace Vorn::UISystem

using Vorn::UISystem::TransitionSettingsSO;
REGISTER_DATA_ASSET(TransitionSettingsSO);
