#pragma once
// Tells the player how much of a currency a failed purchase lacked; offers the place to get more when the
// currency can be bought.
#include <string>

#include "frame/currency/CurrencyTypes.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "platform/ui/Ui.h"

class NotEnoughtMoneyPopup : public SceneComponent {
public:
    Ref<Text> HeaderText;
    std::string Header = "不足";
    Ref<Text> MoneyView;
    Ref<SceneObject> BuyButton, OkButton;
    Ref<Vorn::UISystem::UIScreenStandalonePopup> Popup;
    Ref<Image> CurrencyIcon;
    SceneEvent<> ClickBuyEvent;

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(int required, int have, CurrencyTypes currencyType);
    void OnClickBuyButton();

private:
    ListenerToken _token = 0;
};
