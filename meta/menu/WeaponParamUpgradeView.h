#pragma once
// One row of the weapon upgrade screen: a parameter's shown name, current value, the gain of the next
// step while selected, and a strip of step markers.
#include <string>
#include <vector>

#include "frame/items/UpgradeableParameter.h"
#include "frame/ui/SelectableObject.h"
#include "platform/ui/Ui.h"

class WeaponParamUpgradeView : public SceneComponent {
public:
    UpgradeableParameter* Parameter = nullptr;  // owned by the weapon data asset the screen keeps
    std::string ParameterNameView;
    Ref<SceneObject> SelectFrame;
    Ref<SelectableObject> SelectableItem;
    Ref<Text> NameView, ValueView, ValueDeltaView;
    Ref<RectTransform> ProgressRoot;
    Ref<Image> ProgressItem;
    Color OpenColor = Color(0.35f, 0.8f, 0.35f, 1), CloseColor = Color(0.3f, 0.3f, 0.3f, 1),
          UpgradeColor = Color(0.95f, 0.8f, 0.2f, 1);

    std::string ParameterName() const { return Parameter ? Parameter->PPKey : std::string(); }
    int upgradeSteps() const { return Parameter ? static_cast<int>(Parameter->Items.size()) : 0; }

    void Awake() override;
    void SetData(const std::string& name, UpgradeableParameter* parameter);
    void UpdateView();
    static std::string FormatDelta(double delta);

private:
    std::vector<Ref<Image>> _progressItems;
};
