#pragma once
// The base's research room: its timed item produces blueprints over network time; the claim button moves
// them into the player's Blueprint currency, up to the currency's maximum, and flies them to the counter.
#include "frame/currency/FlyCurrencyController.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/TimeItem.h"
#include "platform/ui/Ui.h"

class ResearchRoom : public SceneComponent {
public:
    Ref<MetaBaseModule> Module;
    Ref<TimeItem> Blueprints;
    Ref<Text> BlueprintsCountView;
    Ref<Vorn::UISystem::UIScreenStandalonePopup> MaximumBlueprintsPopup;
    Ref<FlyCurrencyController> FlyCurrency;
    Ref<SceneObject> NetworkNotificationView;

    void GetBlueprints();

    void Awake() override;
    void Update() override;

private:
    void UpdateView();
    void OnConnection(bool connected);
    bool _connected = true;
};
