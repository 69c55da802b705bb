#pragma once
// Store cells paid for by watched rewarded videos: a fixed amount of currency, one VIP grenade, a mega box
// of several currencies, and a usable item after a number of views. The scene binds the video button's
// completion (or the view counter's pay event) to each cell's OnReward.
#include <string>
#include <vector>

#include "frame/currency/CurrencyTypes.h"
#include "meta/shop/ShopItemView.h"
#include "services/SummaryADReward.h"

class WeaponDataSO;

class CurrencyRewardShopItemView : public ShopItemView {
public:
    Ref<Text> CountView;
    CurrencyTypes Currency = CurrencyTypes::Money;
    int Count = 100;
    void Awake() override { UpdateCount(); }
    void SetData(ShopItemSO* shopItem) override {
        ShopItemView::SetData(shopItem);
        UpdateCount();
    }
    virtual void OnReward();

private:
    void UpdateCount() {
        if (Text* t = CountView.Get()) t->SetText("x" + std::to_string(Count));
    }
};

class GrenadeVipShopItemView : public ShopItemView {
public:
    AssetRef<WeaponDataSO> WeaponData;
    Ref<Text> ItemCountView;
    int ItemcountMax = 3;
    std::vector<Ref<SceneObject>> DisableIsFull;
    void Awake() override { UpdateView(); }
    void SetData(ShopItemSO* shopItem) override {
        ShopItemView::SetData(shopItem);
        UpdateView();
    }
    void UpdateView();
    virtual void OnReward();
};

class MegaBoxRewardView : public ShopItemView {
public:
    struct RewardItem {
        CurrencyTypes Currency = CurrencyTypes::Money;
        int Count = 0;
    };
    Ref<Text> ViewsCounter;
    Ref<SummaryADReward> RewardController;
    std::vector<RewardItem> Rewards;
    void Awake() override;
    void OnEnable() override { UpdateCounter(); }
    void SetData(ShopItemSO*) override {}
    virtual void OnReward();

private:
    void UpdateCounter();
};

class SummaryADRewardShopItemView : public ShopItemView {
public:
    Ref<Text> ViewsCounter;
    Ref<SummaryADReward> RewardController;
    void Awake() override;
    void OnEnable() override { UpdateView(); }
    virtual void UpdateView();
    virtual void OnAwake() {}
    virtual void OnReward() {}
};

class UsageItemShopItemView : public SummaryADRewardShopItemView {
public:
    int Count = 1;
    Ref<Text> CountView, ItemCountView;
    std::string ItemKey = "UsageItem_AIDKit";
    std::string RewardKey = "ShopReward_AIDKit";
    void UpdateView() override;
    void OnAwake() override;
    void OnReward() override;
};
