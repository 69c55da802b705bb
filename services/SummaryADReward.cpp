/*
 * Counts rewarded views in the preference store and pays when the count is reached; a second
 * component turns ad availability into events.
 */
#include "services/SummaryADReward.h"

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "services/Orvantis.h"

int SummaryADReward::Views() const { return PreferenceStore::GetInt(Prefix + PPKey, 0); }
void SummaryADReward::SetViews(int value) { PreferenceStore::SetInt(Prefix + PPKey, value); }

void SummaryADReward::OnReward() {
    // The counted view and what it pays land together: a crash between them must not lose the reward.
    PreferenceTransaction transaction;
    // With Count 2 the first view stores 1 and pays nothing, the second stores 2 and pays.
    // AutoResetViews then returns the count to 0.
    SetViews(Views() + 1);
    RewardEvent.Invoke(Views(), Count);
    if (Views() >= Count) {
        ApplyRewardEvent.Invoke();
        ApplyReward();
        if (AutoResetViews) ResetViews();
    }
    if (!transaction.Commit()) Log::Error("The view of reward " + PPKey + " and its payout could not be stored");
}

void SummaryADReward::ResetViews() {
    SetViews(0);
    PreferenceStore::Flush();
    ResetEvent.Invoke();
}

void EnableIsRewardExist::OnEnable() {
    // Starts from "not available" and announces it, so listeners get a defined state before the
    // first Update, which then reports only changes.
    _available = false;
    Apply();
}

void EnableIsRewardExist::Update() {
    const bool now = OrvantisSDK::Orvantis::IsAdAvailable(OrvantisSDK::AdType::RewardedVideo, Placement);
    if (now == _available) return;
    _available = now;
    Apply();
}

void EnableIsRewardExist::Apply() {
    if (_available)
        ExistEvent.Invoke();
    else
        NotExistEvent.Invoke();
}
