/*
 * Runs the load, show and reload cycle of one ad unit on top of an ad module base class.
 * InitializeModule picks the unit id, subscribes and starts the first load; from then on the SDK's
 * callbacks drive the state. A successful load makes the ad available, a failed one schedules a
 * later Load, and a failed display loads again at once. What follows a hidden ad is left to the
 * subclass, which has to see that Load runs again.
 */
#pragma once
// What the mediation-backed rewarded and interstitial modules share: loading with back-off, showing, and
// turning the SDK's callbacks for their ad unit into module reports.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdk/AdsSdk.h"
#include "services/EngineRoutineUtility.h"
#include "services/ads/MediationAdActionParams.h"
#include "services/Settings.h"

namespace OrvantisSDK {

// Base must be constructible from (service, host) and provide _host, _cachedPlacement and
// AdType().
template <class Base>
class MediationFullScreenModule : public Base {
public:
    MediationFullScreenModule(IAdvertisingService* service, SceneComponent* host, AdsSdk::Format format)
        : Base(service, host), _format(format) {}
    ~MediationFullScreenModule() override { Unsubscribe(); }

    // The unit id is set first because both the load and the callback filter use it, and listeners
    // are in place before Load so that its answer is heard. Without settings for this ad type the
    // id is empty.
    void InitializeModule(const MediationSdkSettings& settings) {
        const AdModuleSettings* m = settings.GetAdModuleSettingsForAdType(this->AdType());
        _unitId = m ? m->AndroidAdUnitId : std::string();
        Subscribe();
        Load();
    }
    const std::string& UnitId() const { return _unitId; }
    int RetryCount() const { return _retry; }
    // Seconds of the next reload after n failures in a row: 2, 4, ... 64 at most.
    static float RetryDelay(int failures) { return static_cast<float>(std::pow(2.0, std::min(6, failures))); }

    // Availability is cleared before the request, so HasAd answers false until OnLoaded arrives
    // for this unit.
    void Load() {
        _available = false;
        AdsSdk::Load(_unitId, _format);
        this->Invoke_OnAdRequested(this->CreateAdActionParameters(AdActionResultType::Unknown));
    }
    // The flag stays set after a show until the next Load, so the SDK is asked as well.
    bool HasAd() { return _available && AdsSdk::IsReady(_unitId); }
    void ShowAd(const std::string& placement) {
        this->_cachedPlacement = placement;
        this->Invoke_OnAdTryShow(this->CreateAdActionParameters(AdActionResultType::Unknown, placement));
        AdsSdk::Show(_unitId, placement);
    }
    void AdNeeded(const std::string& placement) override {
        this->Invoke_OnAdNeeded(this->CreateAdActionParameters(AdActionResultType::Unknown, placement));
    }
    // The indexes pair with those in Subscribe; an event added there needs the same slot here.
    // Zeroing keeps a later call, such as the destructor's, from handing in used tokens again.
    void Unsubscribe() {
        AdsSdk::OnLoaded().RemoveListener(_tokens[0]);
        AdsSdk::OnLoadFailed().RemoveListener(_tokens[1]);
        AdsSdk::OnDisplayed().RemoveListener(_tokens[2]);
        AdsSdk::OnDisplayFailed().RemoveListener(_tokens[3]);
        AdsSdk::OnClicked().RemoveListener(_tokens[4]);
        AdsSdk::OnHidden().RemoveListener(_tokens[5]);
        AdsSdk::OnRevenuePaid().RemoveListener(_tokens[6]);
        AdsSdk::OnRewardReceived().RemoveListener(_tokens[7]);
        std::fill(std::begin(_tokens), std::end(_tokens), 0);
    }

protected:
    virtual void OnSdkHidden(const AdsSdk::AdInfo& info) = 0;
    AdActionParamsPtr Record(AdActionResultType result, const AdsSdk::AdInfo& info) const {
        auto name = this->Service() ? this->Service()->ServiceName() : std::string();
        return std::make_shared<MediationAdActionParams>(name, this->AdType(), result, info);
    }

private:
    // Old listeners go first, so initialising twice does not report each event twice. The events
    // also carry other units' ids, which mine filters out against the current _unitId.
    void Subscribe() {
        Unsubscribe();
        Ref<SceneComponent> host = this->_host;
        auto mine = [this](const std::string& unit) { return unit == _unitId; };
        _tokens[0] = AdsSdk::OnLoaded().AddListener(host, [this, mine](std::string unit, AdsSdk::AdInfo info) {
            if (!mine(unit)) return;
            _available = true;
            _retry = 0;
            this->Invoke_OnAdRespond(Record(AdActionResultType::Success, info));
        });
        _tokens[1] = AdsSdk::OnLoadFailed().AddListener(host, [this, mine](std::string unit, AdsSdk::Error error) {
            if (!mine(unit)) return;
            _available = false;
            // A reload still waiting is stopped, so at most one is pending. The count rises before
            // the delay is computed: the first failure waits 2 s, the third 8 s, the sixth and
            // later 64 s, until a successful load resets it.
            if (this->_host) this->_host->StopRoutine(_retryRoutine);
            ++_retry;
            _retryRoutine = EngineRoutineUtility::StartRoutineWithDelay(this->_host, RetryDelay(_retry), [this] { Load(); });
            auto record = this->CreateAdActionParameters(AdActionResultType::Error);
            record->SetError(error.code, error.message);
            this->Invoke_OnAdRespond(record);
        });
        _tokens[2] = AdsSdk::OnDisplayed().AddListener(host, [this, mine](std::string unit, AdsSdk::AdInfo info) {
            if (mine(unit)) this->Invoke_OnAdShow(Record(AdActionResultType::Success, info));
        });
        _tokens[3] = AdsSdk::OnDisplayFailed().AddListener(
            host, [this, mine](std::string unit, AdsSdk::Error error, AdsSdk::AdInfo info) {
                if (!mine(unit)) return;
                auto record = Record(AdActionResultType::Error, info);
                record->SetError(error.code, error.message);
                this->Invoke_OnAdShow(record);
                Load();
            });
        _tokens[4] = AdsSdk::OnClicked().AddListener(host, [this, mine](std::string unit, AdsSdk::AdInfo info) {
            if (mine(unit)) this->Invoke_OnAdClick(Record(AdActionResultType::Unknown, info));
        });
        _tokens[5] = AdsSdk::OnHidden().AddListener(host, [this, mine](std::string unit, AdsSdk::AdInfo info) {
            if (mine(unit)) OnSdkHidden(info);
        });
        _tokens[6] = AdsSdk::OnRevenuePaid().AddListener(host, [this, mine](std::string unit, AdsSdk::AdInfo info) {
            if (mine(unit)) this->Invoke_OnImpressionDataReceive(Record(AdActionResultType::Success, info));
        });
        _tokens[7] = AdsSdk::OnRewardReceived().AddListener(
            host, [this, mine](std::string unit, AdsSdk::Reward, AdsSdk::AdInfo info) {
                if (mine(unit)) this->Invoke_OnAdFullyWatch(Record(AdActionResultType::Success, info));
            });
    }

    AdsSdk::Format _format;
    std::string _unitId;
    bool _available = false;
    int _retry = 0;
    RoutineHandle _retryRoutine;
    ListenerToken _tokens[8] = {};
};

}  // namespace OrvantisSDK
