#pragma once
// Base of every store cell: shows an entry's name (upper-cased) and icon, and redraws itself whenever the
// entry it shows reports a change.
#include <string>

#include "meta/shop/ShopItemSO.h"
#include "platform/ui/Ui.h"

class ShopItemView : public SceneComponent {
public:
    Ref<Text> NameView;
    Ref<Image> IconView;

    virtual void SetData(ShopItemSO* shopItem);
    void OnDestroy() override;

    static std::string Upper(std::string text);

protected:
    // Follows the entry's UpdateEvent, dropping the previous entry's.
    void Listen(ShopItemSO* shopItem);
    Ref<ShopItemSO> _listened;
    ListenerToken _updateToken = 0;
};

// One statistic of a cell.
class ShopItemParamView : public SceneComponent {
public:
    Ref<Image> IconView;
    Ref<Text> ValueView;
    // General decimal form, up to 7 significant digits, no trailing zeros (12, 0.35).
    void SetValue(float value);
    static std::string Format(float value);
};
