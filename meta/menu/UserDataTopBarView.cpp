/*
 * Copies the user's name, level and currency counts into text views. OnEnable draws once and then
 * subscribes to the currency and experience events; both lead to the same full redraw in OnUpdate,
 * until OnDisable removes the listeners.
 */
#include "meta/menu/UserDataTopBarView.h"

#include "frame/player/UserData.h"

void UserDataTopBarView::OnEnable() {
    // Drawn before subscribing, since changes made while the bar was disabled raised no call here.
    OnUpdate();
    UserData* user = UserData::Instance.Get();
    if (!user) return;
    if (CurrencyManager* c = user->Currency.Get()) _currencyToken = c->UpdateEvent.AddListener(this, [this] { OnUpdate(); });
    if (UserStatsData* s = user->Stats.Get()) _expToken = s->ExpirienceChangedEvent.AddListener(this, [this] { OnUpdate(); });
}

void UserDataTopBarView::OnDisable() {
    UserData* user = UserData::Instance.Get();
    if (!user) return;
    if (CurrencyManager* c = user->Currency.Get()) c->UpdateEvent.RemoveListener(_currencyToken);
    if (UserStatsData* s = user->Stats.Get()) s->ExpirienceChangedEvent.RemoveListener(_expToken);
    _currencyToken = _expToken = 0;
}

void UserDataTopBarView::OnUpdate() {
    UserData* user = UserData::Instance.Get();
    if (!user) return;
    if (Text* t = PlayerNameView.Get()) t->SetText(user->Name);
    if (UserStatsData* stats = user->Stats.Get()) {
        const int exp = stats->Expirience();
        const int level = stats->CalculateLevelOfExp(exp);
        if (Text* t = LevelView.Get()) t->SetText(LevelPrefix + std::to_string(level));
        if (ProgressView* p = LevelProgressView.Get()) {
            // The bar measures progress inside the current level, not total experience. If the
            // level starts at 300 and spans 200, then 350 experience gives a range of 0 to 200 and
            // a value of 50.
            p->SetRange(0, static_cast<float>(stats->GetLevelExpSize(level)));
            p->SetValue(static_cast<float>(exp - stats->GetLevelExpMin(level)));
        }
    }
    CurrencyManager* c = user->Currency.Get();
    // The name and level above are already refreshed by now; without a currency manager just the
    // counters keep their old text.
    if (!c) return;
    auto count = [c](CurrencyTypes t) { return std::to_string(c->GetCount(t)); };
    if (Text* t = EnergyView.Get()) t->SetText(count(CurrencyTypes::Energy));
    if (Text* t = MoneyView.Get()) t->SetText(count(CurrencyTypes::Money));
    if (Text* t = GoldView.Get()) t->SetText(count(CurrencyTypes::Gold));
    if (Text* t = BlueprintView.Get())
        t->SetText(count(CurrencyTypes::Blueprint) + "/" + std::to_string(c->GetCountMax(CurrencyTypes::Blueprint)));
    if (Text* t = PurprintView.Get())
        t->SetText(count(CurrencyTypes::Purprint) + "/" + std::to_string(c->GetCountMax(CurrencyTypes::Purprint)));
}
