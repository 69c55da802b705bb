/*
 * Draws an entry and follows its UpdateEvent. SetData subscribes through Listen, and the listener
 * calls the virtual SetData again, so derived cells redraw whole. Listen returns early for the
 * entry it already follows, which keeps a redraw from touching the event that is just being
 * raised.
 */
#include "meta/shop/ShopItemView.h"

#include <cctype>
#include <cstdio>

void ShopItemView::SetData(ShopItemSO* shopItem) {
    Listen(shopItem);
    if (!shopItem) return;
    if (Text* t = NameView.Get()) t->SetText(Upper(shopItem->Name));
    if (Image* i = IconView.Get()) i->sprite = shopItem->Icon.Get();
}

void ShopItemView::Listen(ShopItemSO* shopItem) {
    if (_listened.Get() == shopItem && (shopItem == nullptr || _updateToken)) return;
    if (ShopItemSO* old = _listened.Get()) old->UpdateEvent.RemoveListener(_updateToken);
    _updateToken = 0;
    _listened = shopItem;
    if (!shopItem) return;
    Ref<ShopItemSO> entry = shopItem;
    _updateToken = shopItem->UpdateEvent.AddListener(this, [this, entry] {
        if (entry) SetData(entry.Get());
    });
}

void ShopItemView::OnDestroy() {
    if (ShopItemSO* old = _listened.Get()) old->UpdateEvent.RemoveListener(_updateToken);
    _updateToken = 0;
}

std::string ShopItemView::Upper(std::string text) {
    // Bytes from 0x80 up are parts of multi-byte UTF-8 characters and must pass unchanged.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ShopItemParamView::Format(float value) {
    char buffer[32];
    // Seven digits hide the float's binary error: 0.35f widens to 0.34999999..., and prints as
    // 0.35.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void ShopItemParamView::SetValue(float value) {
    if (Text* t = ValueView.Get()) t->SetText(Format(value));
}
