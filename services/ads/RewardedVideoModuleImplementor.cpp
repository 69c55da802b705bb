/*
 * Decides when a rewarded video's close is reported: at once if the full watch is known, otherwise
 * after a wait that a late reward cuts short.
 */
#include "services/ads/RewardedVideoModuleImplementor.h"

namespace OrvantisSDK {

void RewardedVideoModuleImplementor::Invoke_OnAdNeeded(AdActionParamsPtr record) {
    if (!IsVideoAvailable()) record->SetActionResultType(AdActionResultType::NotAvailable);
    OnAdNeeded.Invoke(record);
}

void RewardedVideoModuleImplementor::Invoke_OnAdFullyWatch(AdActionParamsPtr record) {
    EventAdsImplementor::Invoke_OnAdFullyWatch(record);
    // Ends the wait only after the base has handled the full watch.
    EngineRoutineUtility::Skip(_pendingClose);
}

void RewardedVideoModuleImplementor::Invoke_OnAdHide(AdActionParamsPtr record) {
    // Without an active host no routine can run, so the close is not delayed.
    if (isFullyWatched || !_host || !_host->isActiveAndEnabled()) {
        CloseNow(record);
        return;
    }
    _host->StartRoutine(CloseAfterDelay(record));
}

Routine RewardedVideoModuleImplementor::CloseAfterDelay(AdActionParamsPtr record) {
    auto wait = std::make_shared<RealtimeWait>(FullyWatchEventDelay);
    _pendingClose = wait;
    // GCC 12 may destroy a co_await temporary twice: capture nothing that owns.
    co_await Wait::Until([w = wait.get()] { return w->IsDone(); });
    // Cleared first, so IsCloseWaiting is already false during CloseNow.
    _pendingClose.reset();
    CloseNow(record);
}

}  // namespace OrvantisSDK
