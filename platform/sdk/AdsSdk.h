#pragma once
// The ad-mediation SDK, simulated. Loads answer after a delay with a fill (or a scripted no-fill, or
// "no internet" while Os::InternetReachable() is off); full-screen shows open, count down, and close.
// Every callback is queued and delivered from the per-frame pump on the main thread, never from inside
// the call that caused it. Tests and the autoplay drive the outcome of each show through a script.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Math.h"

class AdsSdk {
public:
    enum class Format { Rewarded, Interstitial, Banner };

    struct AdInfo {
        std::string adUnitId;
        std::string format;  // "REWARDED", "INTER", "BANNER"
        std::string networkName = "SimNetwork";
        std::string networkPlacement;
        std::string placement;
        double revenue = 0;  // USD; may be scripted negative
    };
    struct Error {
        int code = 0;
        std::string message;
    };
    struct Reward {
        std::string label = "coins";
        int amount = 1;
    };
    struct SdkConfiguration {
        bool isSuccessfullyInitialized = false;
        std::string countryCode;
    };

    // What the next full-screen show does. Manual waits for FinishCurrentAd / CloseCurrentAd (the window
    // overlay, or a test stepping by hand).
    enum class ShowOutcome { Watch, Skip, Fail, Manual };
    // When the reward of a watched rewarded video arrives, relative to the close.
    enum class RewardTiming { BeforeClose, ShortlyAfterClose, LateAfterClose, Never };

    static constexpr int NoFillCode = 204;
    static constexpr int NoInternetCode = -1009;
    static constexpr int NotReadyCode = -23;

    // ---- set-up
    static void SetSdkKey(const std::string& key);
    static void SetHasUserConsent(bool consent);
    static void SetIsAgeRestrictedUser(bool restricted);
    static void SetDoNotSell(bool doNotSell);
    static void SetVerboseLogging(bool verbose);
    static void SetCreativeDebuggerEnabled(bool enabled);
    static bool HasUserConsent();
    static void Initialize(const std::vector<std::string>& adUnitIds, std::function<void(SdkConfiguration)> onInitialized);
    static bool IsInitialized();
    static std::string CountryCode();
    static void ShowMediationDebugger();
    static bool IsSupportedByCurrentPlatform() { return true; }

    // ---- full-screen ads, keyed by unit id
    static void Load(const std::string& adUnitId, Format format);
    static bool IsReady(const std::string& adUnitId);
    static void Show(const std::string& adUnitId, const std::string& placement);
    // The full-screen ad on screen: its unit id, or empty.
    static std::string ShowingUnit();
    static Format ShowingFormat();
    static std::string ShowingPlacement();
    // Seconds left of the rewarded countdown or the interstitial's close lock (for the overlay view).
    static float ShowingSecondsLeft();

    // ---- banner
    static void CreateBanner(const std::string& adUnitId, int position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static bool IsBannerVisible(const std::string& adUnitId);

    // ---- callbacks (main thread, from Pump)
    static StaticEvent<std::string, AdInfo>& OnLoaded();
    static StaticEvent<std::string, Error>& OnLoadFailed();
    static StaticEvent<std::string, AdInfo>& OnDisplayed();
    static StaticEvent<std::string, Error, AdInfo>& OnDisplayFailed();
    static StaticEvent<std::string, AdInfo>& OnClicked();
    static StaticEvent<std::string, AdInfo>& OnHidden();
    static StaticEvent<std::string, AdInfo>& OnRevenuePaid();
    static StaticEvent<std::string, Reward, AdInfo>& OnRewardReceived();

    // ---- script and timing (all real seconds)
    static void SetDefaultShowOutcome(ShowOutcome outcome);
    static void QueueShowOutcome(ShowOutcome outcome);
    static void SetRewardTiming(RewardTiming timing);
    // The next `count` loads (of that unit only, when given) answer "No fill".
    static void FailNextLoad(int count, const std::string& adUnitId = "");
    static void FailNextDisplay();
    static void SetFillRate(float rate);  // 0..1; drawn from a fixed sequence, not the game's Random
    static void SetInitDelay(float seconds);
    static void SetInitFails(bool fails);
    static void SetNeverInitialize(bool never);
    static void SetLoadDelay(float seconds);
    static void SetRewardedSeconds(float seconds);
    static void SetInterstitialSeconds(float seconds);
    static void SetSkipAfterSeconds(float seconds);  // how long a scripted Skip stays on screen
    static void SetRevenue(double usd);
    // The watch ends now (the reward as the timing says, then the close).
    static void FinishCurrentAd();
    // The player closes now: no reward unless the countdown has ended.
    static void CloseCurrentAd();
    static void ClickCurrentAd();

    // Real-time clock; default Time::realtimeSinceStartup(). nullptr restores it.
    static void SetClock(std::function<double()> clock);
    // Delivers every callback that is due. The engine calls it once per frame before the updates.
    static void Pump();
    // Every call and callback, one line each ("Load rewarded_unit", "OnLoaded rewarded_unit", ...).
    static std::vector<std::string> Trace();
    static void ClearTrace();
    // Back to a fresh SDK (engine shutdown does this too).
    static void Reset();
};
