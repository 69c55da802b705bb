/*
 * Filters banner events so that a close is reported only after an open, and holds back impressions
 * when no load is recent. A successful load records its time, ends a pending impression wait and
 * raises the opened event if a show was requested.
 */
#include "services/ads/BannerModuleImplementor.h"

#include "platform/core/Time.h"
#include "services/MainThreadDispatcher.h"

namespace OrvantisSDK {

void BannerModuleImplementor::Invoke_OnAdShow(AdActionParamsPtr record) {
    // Both a show call and a load can lead here for the same banner. Whichever comes second finds
    // _bannerShown set and is dropped, so listeners get one opened event per showing.
    if (_bannerShown || !_readyToShow) return;
    record->SetPlacement(_cachedPlacement);
    isFullyWatched = false;
    OnAdOpened.Invoke(record);
    _bannerShown = true;
}

void BannerModuleImplementor::Invoke_OnAdHide(AdActionParamsPtr record) {
    if (!_bannerShown) return;
    CloseNow(record);
    _bannerShown = false;
}

void BannerModuleImplementor::Invoke_OnAdRespond(AdActionParamsPtr record) {
    OnAdRespond.Invoke(record);
    if (record->ActionResultType() != AdActionResultType::Success) return;
    _lastSuccessfulLoad = Time::realtimeSinceStartup();
    EngineRoutineUtility::Skip(_pendingImpression);
    if (_showRequested) Invoke_OnAdShow(record);
}

void BannerModuleImplementor::Invoke_OnImpressionDataReceive(AdActionParamsPtr record) {
    Ref<SceneComponent> host = _host;
    MainThreadDispatcher::Enqueue([this, host, record] {
        // The host is checked when the queued task runs, not when it was queued. If it is gone or
        // disabled by then, the impression is dropped before the module is touched.
        if (!host || !host->isActiveAndEnabled()) return;
        host->StartRoutine(ImpressionRoutine(record));
    });
}

Routine BannerModuleImplementor::ImpressionRoutine(AdActionParamsPtr record) {
    // With a load 0.2 s ago the report goes out at once; with one 3 s ago it waits 0.5 s, or less
    // if a new load arrives. The local pointer keeps the wait object alive for the raw pointer
    // captured below.
    if (SecondsSinceLastSuccessfulResponse() > ImpressionMaxWaitingThreshold) {
        auto wait = std::make_shared<RealtimeWait>(ImpressionMaxWaitingThreshold);
        _pendingImpression = wait;
        // GCC 12 may destroy a co_await temporary twice: capture nothing that owns.
    co_await Wait::Until([w = wait.get()] { return w->IsDone(); });
        _pendingImpression.reset();
    }
    OnImpressionDataReceive.Invoke(record);
}

double BannerModuleImplementor::SecondsSinceLastSuccessfulResponse() const {
    return Time::realtimeSinceStartup() - _lastSuccessfulLoad;
}

}  // namespace OrvantisSDK
