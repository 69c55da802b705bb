/*
 * Shows the blueprint stock of a timed item and moves it into the wallet on request. Awake
 * subscribes to the item's count and connection events and then applies both states once by hand.
 * Update re-evaluates the notice each frame, while GetBlueprints changes the stock and the wallet
 * in one store transaction.
 */
#include "meta/base/ResearchRoom.h"

#include <algorithm>

#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void ResearchRoom::Awake() {
    TimeItem* blueprints = Blueprints.Get();
    if (!blueprints) {
        Log::Error("Research room: no blueprint item", gameObject());
        return;
    }
    Ref<ResearchRoom> self = this;
    blueprints->CountUpdateEvent.AddListener(this, [self] { if (self) self->UpdateView(); });
    blueprints->ConnectionStateEvent.AddListener(this, [self](bool on) { if (self) self->OnConnection(on); });
    // The event reports changes, so the state that already holds has to be read once here.
    OnConnection(blueprints->ConnectionState());
    UpdateView();
}

// The notice shows while there is no connection, and also while the time service gives no network time:
// the room then fills (if at all) by the game's running time, not by the time that passed outside.
void ResearchRoom::OnConnection(bool connected) {
    _connected = connected;
    const TimeItem* blueprints = Blueprints.Get();
    const bool notice = !connected || (blueprints && blueprints->WithoutNetworkTime());
    // Called every frame from Update, so the object is switched on a real change and not each
    // time.
    if (NetworkNotificationView && NetworkNotificationView->activeSelf() != notice) NetworkNotificationView->SetActive(notice);
}

// Network time can be lost or regained while the connection state stays the same and raises no
// event, hence the polling with the last known state.
void ResearchRoom::Update() { OnConnection(_connected); }

void ResearchRoom::UpdateView() {
    TimeItem* blueprints = Blueprints.Get();
    if (BlueprintsCountView && blueprints)
        BlueprintsCountView->SetText(std::to_string(blueprints->Count()) + "/" + std::to_string(blueprints->CountMax));
}

void ResearchRoom::GetBlueprints() {
    TimeItem* blueprints = Blueprints.Get();
    if (!blueprints) return;
    const int stock = blueprints->Count();
    if (stock <= 0) {
        Log::Info("Blueprints not exist", gameObject());
        return;
    }
    CurrencyManager* wallet = nullptr;
    if (UserData* user = UserData::Instance.Get()) wallet = user->Currency.Get();
    // The player's own wallet comes first; the shared instance serves when there is no user data
    // or it holds no wallet.
    if (!wallet) wallet = CurrencyManager::Instance.Get();
    if (!wallet) {
        Log::Error("Research room: no currency manager", gameObject());
        return;
    }
    const int have = wallet->GetCount(CurrencyTypes::Blueprint);
    const int max = wallet->GetCountMax(CurrencyTypes::Blueprint);
    if (have < max) {
        // Takes what fits and leaves the rest in the room. With 7 in stock and a wallet at 8 of
        // 10, 2 are taken and 5 stay.
        const int taken = std::min(stock, std::max(0, max - have));
        // The stock and the wallet change together.
        PreferenceStore::Atomically([&] {
            // Raises CountUpdateEvent at once, so its listeners run inside the transaction and
            // before the wallet has received its share.
            blueprints->Count(stock - taken);
            wallet->Add(CurrencyTypes::Blueprint, taken);
        });
        Log::Info("Blueprints collected: " + std::to_string(taken), gameObject());
        if (FlyCurrencyController* fly = FlyCurrency.Get())
            fly->FlyStack(transform(), fly->BlueprintView ? fly->BlueprintView->transform() : nullptr, fly->BlueprintFlyTemplate,
                          taken, 0.1f, fly->BlueprintSound.Get());
        UpdateView();
        return;
    }
    Log::Info("Blueprints Max", gameObject());
    // Reached when there is stock but the wallet is full; the stock stays untouched.
    if (MaximumBlueprintsPopup && !TutorialsHandler::IsActive()) MaximumBlueprintsPopup->Show();
}
