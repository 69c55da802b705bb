#pragma once
// The menu's top bar: the player's name, level and progress in it, and the soft currency counters.
#include <string>

#include "frame/ui/ProgressView.h"
#include "platform/ui/Ui.h"

class UserDataTopBarView : public SceneComponent {
public:
    Ref<Text> PlayerNameView;
    Ref<Text> LevelView;
    std::string LevelPrefix = "等级  ";
    Ref<ProgressView> LevelProgressView;
    Ref<Text> EnergyView, MoneyView, GoldView;
    Ref<Text> BlueprintView, PurprintView;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate();

private:
    ListenerToken _currencyToken = 0, _expToken = 0;
};
