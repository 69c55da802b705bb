/*
 * Simulates an ad network against a clock: requests change one shared state at once, while their
 * answers come later from Pump. A full-screen unit has to be loaded, have its answer pumped, and
 * only then be shown, and one such ad can be on screen at a time. A pump first moves the current
 * show and the banners on, then delivers the queued callbacks that are due. Scripted outcomes,
 * failures and delays live in the same state, which Reset replaces whole. Nothing here locks, so
 * calls belong on the thread that pumps.
 */
#include "platform/sdk/AdsSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Time.h"

namespace {

// A full-screen unit goes Idle, Loading, Ready, Showing and back to Idle. A failed load, or a
// failed display of a ready ad, also ends in Idle, so a further show needs a further load. Banners
// keep their own flags instead.
enum class UnitState { Idle, Loading, Ready, Showing };

struct Unit {
    AdsSdk::Format format = AdsSdk::Format::Rewarded;
    UnitState state = UnitState::Idle;
    AdsSdk::AdInfo info;
};

// An entry appears the first time a banner call names the unit, so placement and visibility can be
// set before CreateBanner. Loading starts only once `created` is set.
struct Banner {
    bool created = false;
    bool loaded = false;
    bool visible = false;
    int position = 0;
    std::string placement;
    // An absolute clock time; negative means no load is planned.
    double nextLoadAt = -1;  // creation load, refresh, or retry
};

// A callback waiting for its time. `due` is an absolute clock value, and `seq` breaks ties, so
// callbacks due at the same moment go out in the order they were queued.
struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> deliver;
};

struct Showing {
    std::string unit;
    AdsSdk::Format format = AdsSdk::Format::Rewarded;
    AdsSdk::AdInfo info;
    AdsSdk::ShowOutcome outcome = AdsSdk::ShowOutcome::Watch;
    double start = 0;
    // Latched by AdvanceShowing; a player's close earns the reward only when this is set.
    bool countdownDone = false;
    // Both requests are only flags until the next pump acts on them. If both are set, finish wins.
    bool finishRequested = false;
    bool closeRequested = false;
};

struct State {
    std::string sdkKey;
    bool consent = false, ageRestricted = false, doNotSell = false, verbose = false, creativeDebugger = false;
    bool initialized = false;
    bool initRequested = false;
    std::map<std::string, Unit> units;
    std::map<std::string, Banner> banners;
    std::vector<Pending> pending;
    uint64_t seq = 0;
    bool showing = false;
    // Still holds the last show after it closes, so check `showing` before relying on it.
    Showing current;

    AdsSdk::ShowOutcome defaultOutcome = AdsSdk::ShowOutcome::Watch;
    // Taken from the front, one per Show call; defaultOutcome applies when this is empty.
    std::deque<AdsSdk::ShowOutcome> outcomes;
    AdsSdk::RewardTiming rewardTiming = AdsSdk::RewardTiming::BeforeClose;
    int failLoads = 0;
    // Empty lets the scripted failures hit whichever unit loads next.
    std::string failLoadsUnit;
    bool failDisplay = false;
    float fillRate = 1;
    // Number of draws so far. It restarts at 0 on Reset, so the same series of loads gets the same
    // fills again.
    uint32_t fillDraw = 0;
    float initDelay = 0.2f;
    bool initFails = false;
    bool neverInit = false;
    float loadDelay = 1.0f;
    float rewardedSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
    float skipAfter = 1.0f;
    double revenue = 0.01;
    std::function<double()> clock;
    std::vector<std::string> trace;
};

// Declared ahead because S() calls it on each access, before its definition below.
void EnsureSystem();

State& S() {
    static State s;
    EnsureSystem();
    return s;
}

// Due times, show starts and banner loads are all measured with this one clock, so an injected
// clock moves the whole simulation together.
double Now() {
    auto& s = S();
    return s.clock ? s.clock() : static_cast<double>(Time::realtimeSinceStartup());
}

void EnsureSystem() { SdkSystem<AdsSdk, true>::Ensure(); }

void TraceLine(std::string line) { S().trace.push_back(std::move(line)); }

// A negative delay counts as zero. Even a zero delay only stores the callback; it runs from Pump,
// so the caller finishes its own state changes first.
void Queue(double delay, std::function<void()> deliver) {
    EnsureSystem();
    auto& s = S();
    s.pending.push_back({Now() + std::max(0.0, delay), ++s.seq, std::move(deliver)});
}

const char* FormatName(AdsSdk::Format f) {
    switch (f) {
        case AdsSdk::Format::Rewarded: return "REWARDED";
        case AdsSdk::Format::Interstitial: return "INTER";
        case AdsSdk::Format::Banner: return "BANNER";
    }
    return "REWARDED";
}

// Copies the scripted revenue as it is now, so a later SetRevenue leaves infos already built
// unchanged.
AdsSdk::AdInfo MakeInfo(const std::string& unit, AdsSdk::Format f, const std::string& placement) {
    AdsSdk::AdInfo info;
    info.adUnitId = unit;
    info.format = FormatName(f);
    info.networkPlacement = unit + "_sim";
    info.placement = placement;
    info.revenue = S().revenue;
    return info;
}

// Rates at or beyond the ends of 0..1 answer without using a draw. With rate 0.5 the draws give
// about 0.618, 0.236, 0.854 and 0.472, so the loads go no fill, fill, no fill, fill.
bool DrawFill() {
    auto& s = S();
    if (s.fillRate >= 1) return true;
    if (s.fillRate <= 0) return false;
    // A fixed low-discrepancy sequence keeps runs reproducible without touching the game's Random.
    double x = std::fmod(0.6180339887 * static_cast<double>(++s.fillDraw), 1.0);
    return x < s.fillRate;
}

void DeliverHidden(const std::string& unit, const AdsSdk::AdInfo& info) {
    Queue(0, [unit, info] {
        TraceLine("OnHidden " + unit);
        AdsSdk::OnHidden().Invoke(unit, info);
    });
}

// The reward carries the default label and amount of AdsSdk::Reward, whatever the unit.
void DeliverReward(const std::string& unit, const AdsSdk::AdInfo& info, double delay) {
    Queue(delay, [unit, info] {
        TraceLine("OnRewardReceived " + unit);
        AdsSdk::OnRewardReceived().Invoke(unit, AdsSdk::Reward{}, info);
    });
}

// Ends the show on screen: the ad is used up.
void CloseShowing(bool rewardEarned) {
    auto& s = S();
    if (!s.showing) return;
    Showing c = s.current;
    // The screen and the unit are freed now, before OnHidden goes out, so a listener for it can
    // load or show again straight away.
    s.showing = false;
    auto it = s.units.find(c.unit);
    if (it != s.units.end()) it->second.state = UnitState::Idle;
    const bool rewarded = c.format == AdsSdk::Format::Rewarded;
    if (rewarded && rewardEarned) {
        // BeforeClose queues both callbacks without delay and relies on queue order to put the
        // reward first. The other timings queue OnHidden at once and the reward 0.3 or 0.8 seconds
        // later, so listeners must cope with a reward that follows the close.
        switch (s.rewardTiming) {
            case AdsSdk::RewardTiming::BeforeClose:
                DeliverReward(c.unit, c.info, 0);
                DeliverHidden(c.unit, c.info);
                return;
            case AdsSdk::RewardTiming::ShortlyAfterClose:
                DeliverHidden(c.unit, c.info);
                DeliverReward(c.unit, c.info, 0.3);
                return;
            case AdsSdk::RewardTiming::LateAfterClose:
                DeliverHidden(c.unit, c.info);
                DeliverReward(c.unit, c.info, 0.8);
                return;
            // Leaves the switch to share the plain close below: OnHidden and no reward, as for an
            // interstitial or a skipped video.
            case AdsSdk::RewardTiming::Never: break;
        }
    }
    DeliverHidden(c.unit, c.info);
}

void AdvanceShowing(double now) {
    auto& s = S();
    if (!s.showing) return;
    Showing& c = s.current;
    const bool rewarded = c.format == AdsSdk::Format::Rewarded;
    const double length = rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    // Updated before the requests are looked at, so a close handled in the same pump as the end of
    // the countdown still earns the reward. With a start at 10 and 5 rewarded seconds, a close
    // pumped at 14.9 earns nothing and one pumped at 15 does.
    if (!c.countdownDone && now >= c.start + length) c.countdownDone = true;
    if (c.finishRequested) {
        CloseShowing(true);
        return;
    }
    if (c.closeRequested) {
        CloseShowing(c.countdownDone);
        return;
    }
    switch (c.outcome) {
        case AdsSdk::ShowOutcome::Watch:
            if (c.countdownDone) CloseShowing(true);
            break;
        // Passes false whatever the countdown says, so a skip earns nothing even if skipAfter is
        // longer than the ad.
        case AdsSdk::ShowOutcome::Skip:
            if (now >= c.start + s.skipAfter) CloseShowing(false);
            break;
        // Manual ends up here and stays on screen until one of the two requests is set.
        default: break;
    }
}

void StartBannerLoad(const std::string& unit, double delay) {
    auto& b = S().banners[unit];
    b.nextLoadAt = Now() + delay;
}

// Runs the banner loads that are due. Unlike full-screen loads, the result is worked out at load
// time and the listeners are invoked directly from here, not through the queue.
void AdvanceBanners(double now) {
    auto& s = S();
    for (auto& [unit, b] : s.banners) {
        if (!b.created || b.nextLoadAt < 0 || now < b.nextLoadAt) continue;
        // Cleared before the listeners run, so this load cannot fire twice. The failure and
        // refresh paths below plan the next one.
        b.nextLoadAt = -1;
        std::string u = unit;
        if (!Os::InternetReachable()) {
            TraceLine("OnLoadFailed " + u);
            AdsSdk::OnLoadFailed().Invoke(u, AdsSdk::Error{AdsSdk::NoInternetCode, "No internet"});
            // Retries go on whether or not the banner is visible, and `loaded` keeps its earlier
            // value.
            b.nextLoadAt = now + 10;  // the SDK retries banners by itself
            continue;
        }
        b.loaded = true;
        AdsSdk::AdInfo info = MakeInfo(u, AdsSdk::Format::Banner, b.placement);
        TraceLine("OnLoaded " + u);
        AdsSdk::OnLoaded().Invoke(u, info);
        TraceLine("OnRevenuePaid " + u);
        AdsSdk::OnRevenuePaid().Invoke(u, info);
        // A hidden banner plans nothing more after this load; ShowBanner starts the cycle again.
        if (b.visible) b.nextLoadAt = now + 30;  // refresh while shown
    }
}

}  // namespace

void AdsSdk::SetSdkKey(const std::string& key) { S().sdkKey = key; }
void AdsSdk::SetHasUserConsent(bool consent) { S().consent = consent; }
void AdsSdk::SetIsAgeRestrictedUser(bool restricted) { S().ageRestricted = restricted; }
void AdsSdk::SetDoNotSell(bool doNotSell) { S().doNotSell = doNotSell; }
void AdsSdk::SetVerboseLogging(bool verbose) { S().verbose = verbose; }
void AdsSdk::SetCreativeDebuggerEnabled(bool enabled) { S().creativeDebugger = enabled; }
bool AdsSdk::HasUserConsent() { return S().consent; }

// The unit ids are only counted for the trace; units come into being through Load. The listener
// may be empty, and with neverInit set it is dropped without being called.
void AdsSdk::Initialize(const std::vector<std::string>& adUnitIds, std::function<void(SdkConfiguration)> onInitialized) {
    auto& s = S();
    TraceLine("Initialize " + std::to_string(adUnitIds.size()));
    s.initRequested = true;
    if (s.neverInit) return;
    // Read now and captured, so changing the script during the delay does not alter this attempt.
    const bool fails = s.initFails;
    Queue(s.initDelay, [fails, cb = std::move(onInitialized)] {
        // Set before the listener runs, so IsInitialized and CountryCode already agree with the
        // configuration it receives.
        S().initialized = !fails;
        TraceLine(fails ? "OnInitialized failed" : "OnInitialized");
        SdkConfiguration config{!fails, "US"};
        if (cb) {
            try {
                cb(config);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("Ads SDK initialisation listener failed: {0}", e.what()));
            }
        }
    });
}
bool AdsSdk::IsInitialized() { return S().initialized; }
std::string AdsSdk::CountryCode() { return S().initialized ? "US" : ""; }

void AdsSdk::ShowMediationDebugger() {
    auto& s = S();
    TraceLine("ShowMediationDebugger");
    for (auto& [unit, u] : s.units) {
        const char* state = u.state == UnitState::Loading ? "loading"
                            : u.state == UnitState::Ready ? "ready"
                            : u.state == UnitState::Showing ? "showing" : "idle";
        Log::Info(fmt::format("Mediation debugger: {0} ({1}) {2}", unit, FormatName(u.format), state));
    }
}

// Decides success or failure now and reports it after loadDelay, so going offline in between does
// not change the answer. Loading a unit that is Ready puts it back to Loading, and it cannot be
// shown until the new answer arrives.
void AdsSdk::Load(const std::string& adUnitId, Format format) {
    auto& s = S();
    TraceLine("Load " + adUnitId);
    Unit& u = s.units[adUnitId];
    u.format = format;
    // The ad on screen keeps its state; this request gets no callback.
    if (u.state == UnitState::Showing) return;
    u.state = UnitState::Loading;
    std::string unit = adUnitId;
    Error error;
    bool fail = false;
    if (!Os::InternetReachable()) {
        fail = true;
        error = {NoInternetCode, "No internet"};
    } else if (s.failLoads > 0 && (s.failLoadsUnit.empty() || s.failLoadsUnit == adUnitId)) {
        // Used up only by an online load that matches the unit, so offline failures do not eat
        // into the scripted count. The fill draw is skipped too.
        --s.failLoads;
        fail = true;
        error = {NoFillCode, "No fill"};
    } else if (!DrawFill()) {
        fail = true;
        error = {NoFillCode, "No fill"};
    }
    Queue(s.loadDelay, [unit, fail, error, format] {
        auto& st = S();
        Unit& target = st.units[unit];
        if (fail) {
            target.state = UnitState::Idle;
            TraceLine("OnLoadFailed " + unit);
            OnLoadFailed().Invoke(unit, error);
            return;
        }
        target.state = UnitState::Ready;
        // The placement is not known until Show, which builds its own info with it.
        target.info = MakeInfo(unit, format, "");
        TraceLine("OnLoaded " + unit);
        OnLoaded().Invoke(unit, target.info);
    });
}

// Looks at this unit alone: it can be true while another ad is on screen, and Show would then
// refuse.
bool AdsSdk::IsReady(const std::string& adUnitId) {
    auto& s = S();
    auto it = s.units.find(adUnitId);
    return it != s.units.end() && it->second.state == UnitState::Ready;
}

void AdsSdk::Show(const std::string& adUnitId, const std::string& placement) {
    auto& s = S();
    TraceLine("Show " + adUnitId + " " + placement);
    auto it = s.units.find(adUnitId);
    // An unknown unit is reported as Rewarded in the failure info; it cannot get past the ready
    // check.
    const Format format = it != s.units.end() ? it->second.format : Format::Rewarded;
    AdInfo info = MakeInfo(adUnitId, format, placement);
    ShowOutcome outcome = s.defaultOutcome;
    // The scripted outcome is taken even if the unit turns out not to be ready, so a refused Show
    // still uses up one entry.
    if (!s.outcomes.empty()) {
        outcome = s.outcomes.front();
        s.outcomes.pop_front();
    }
    // A unit refused because another ad is on screen stays Ready and can be shown later.
    const bool ready = it != s.units.end() && it->second.state == UnitState::Ready && !s.showing;
    if (!ready || s.failDisplay || outcome == ShowOutcome::Fail) {
        Error error = !ready ? Error{NotReadyCode, "Ad not ready"} : Error{-1, "Display failed"};
        // Cleared by whichever failure comes first, including a not-ready one.
        s.failDisplay = false;
        if (ready) it->second.state = UnitState::Idle;  // a failed display uses the ad up
        std::string unit = adUnitId;
        Queue(0, [unit, error, info] {
            TraceLine("OnDisplayFailed " + unit);
            OnDisplayFailed().Invoke(unit, error, info);
        });
        return;
    }
    it->second.state = UnitState::Showing;
    s.showing = true;
    s.current = Showing{};
    s.current.unit = adUnitId;
    s.current.format = format;
    s.current.info = info;
    s.current.outcome = outcome;
    s.current.start = Now();
    std::string unit = adUnitId;
    Queue(0, [unit, info] {
        TraceLine("OnDisplayed " + unit);
        OnDisplayed().Invoke(unit, info);
    });
    // Comes 0.1 seconds after the display and does not depend on how the show ends, so a skipped
    // ad is paid as well.
    Queue(0.1, [unit, info] {
        TraceLine("OnRevenuePaid " + unit);
        OnRevenuePaid().Invoke(unit, info);
    });
}

std::string AdsSdk::ShowingUnit() { return S().showing ? S().current.unit : std::string(); }
// Gives the last show's format when nothing is on screen, or Rewarded before the first show;
// ShowingUnit tells whether one is up.
AdsSdk::Format AdsSdk::ShowingFormat() { return S().current.format; }
std::string AdsSdk::ShowingPlacement() { return S().showing ? S().current.info.placement : std::string(); }
// Zero means either nothing on screen or a finished countdown, since a Manual ad can stay up past
// its length.
float AdsSdk::ShowingSecondsLeft() {
    auto& s = S();
    if (!s.showing) return 0;
    const double length = s.current.format == Format::Rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    return static_cast<float>(std::max(0.0, s.current.start + length - Now()));
}

void AdsSdk::CreateBanner(const std::string& adUnitId, int position) {
    TraceLine("CreateBanner " + adUnitId);
    auto& b = S().banners[adUnitId];
    // A repeated call changes nothing, so the first position stays and no second load starts.
    if (b.created) return;
    b.created = true;
    b.position = position;
    EnsureSystem();
    StartBannerLoad(adUnitId, 0.5);
}
void AdsSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color) { TraceLine("SetBannerBackgroundColor " + adUnitId); }
void AdsSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    S().banners[adUnitId].placement = placement;
}
void AdsSdk::ShowBanner(const std::string& adUnitId) {
    TraceLine("ShowBanner " + adUnitId);
    auto& b = S().banners[adUnitId];
    b.visible = true;
    // Restarts refreshing for a banner whose last load ended while it was hidden. A load already
    // planned keeps its time, so hiding and showing again does not push it back.
    if (b.loaded && b.nextLoadAt < 0) b.nextLoadAt = Now() + 30;
}
// A planned load still runs once; after it, AdvanceBanners stops planning refreshes.
void AdsSdk::HideBanner(const std::string& adUnitId) {
    TraceLine("HideBanner " + adUnitId);
    S().banners[adUnitId].visible = false;
}
bool AdsSdk::IsBannerVisible(const std::string& adUnitId) {
    auto it = S().banners.find(adUnitId);
    return it != S().banners.end() && it->second.visible;
}

// The event accessors return function-local statics: one object per event, built on first use, so
// subscribers and the code that invokes it share it.
StaticEvent<std::string, AdsSdk::AdInfo>& AdsSdk::OnLoaded() {
    static StaticEvent<std::string, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::Error>& AdsSdk::OnLoadFailed() {
    static StaticEvent<std::string, Error> e;
    return e;
}
StaticEvent<std::string, AdsSdk::AdInfo>& AdsSdk::OnDisplayed() {
    static StaticEvent<std::string, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::Error, AdsSdk::AdInfo>& AdsSdk::OnDisplayFailed() {
    static StaticEvent<std::string, Error, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::AdInfo>& AdsSdk::OnClicked() {
    static StaticEvent<std::string, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::AdInfo>& AdsSdk::OnHidden() {
    static StaticEvent<std::string, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::AdInfo>& AdsSdk::OnRevenuePaid() {
    static StaticEvent<std::string, AdInfo> e;
    return e;
}
StaticEvent<std::string, AdsSdk::Reward, AdsSdk::AdInfo>& AdsSdk::OnRewardReceived() {
    static StaticEvent<std::string, Reward, AdInfo> e;
    return e;
}

void AdsSdk::SetDefaultShowOutcome(ShowOutcome outcome) { S().defaultOutcome = outcome; }
void AdsSdk::QueueShowOutcome(ShowOutcome outcome) { S().outcomes.push_back(outcome); }
void AdsSdk::SetRewardTiming(RewardTiming timing) { S().rewardTiming = timing; }
// Replaces an earlier count and unit and does not add to them. A negative count becomes 0, which
// turns the script off.
void AdsSdk::FailNextLoad(int count, const std::string& adUnitId) {
    S().failLoads = std::max(0, count);
    S().failLoadsUnit = adUnitId;
}
void AdsSdk::FailNextDisplay() { S().failDisplay = true; }
void AdsSdk::SetFillRate(float rate) { S().fillRate = rate; }
void AdsSdk::SetInitDelay(float seconds) { S().initDelay = seconds; }
void AdsSdk::SetInitFails(bool fails) { S().initFails = fails; }
void AdsSdk::SetNeverInitialize(bool never) { S().neverInit = never; }
void AdsSdk::SetLoadDelay(float seconds) { S().loadDelay = seconds; }
void AdsSdk::SetRewardedSeconds(float seconds) { S().rewardedSeconds = seconds; }
void AdsSdk::SetInterstitialSeconds(float seconds) { S().interstitialSeconds = seconds; }
void AdsSdk::SetSkipAfterSeconds(float seconds) { S().skipAfter = seconds; }
void AdsSdk::SetRevenue(double usd) { S().revenue = usd; }

// Ignored when no ad is on screen, so a request cannot carry over to the next show.
void AdsSdk::FinishCurrentAd() {
    if (S().showing) S().current.finishRequested = true;
}
void AdsSdk::CloseCurrentAd() {
    if (S().showing) S().current.closeRequested = true;
}
void AdsSdk::ClickCurrentAd() {
    auto& s = S();
    if (!s.showing) return;
    // Copied because the show may have closed by the time the click is delivered.
    std::string unit = s.current.unit;
    AdInfo info = s.current.info;
    Queue(0, [unit, info] {
        TraceLine("OnClicked " + unit);
        OnClicked().Invoke(unit, info);
    });
}

// Due times are absolute, so set the clock before anything is queued or shown; existing times are
// not converted.
void AdsSdk::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

void AdsSdk::Pump() {
    auto& s = S();
    // Read once, so the whole pump judges due times against the same moment even if callbacks take
    // a while.
    const double now = Now();
    AdvanceShowing(now);
    AdvanceBanners(now);
    // Deliver in due order. What a callback queues waits for a later pump.
    const uint64_t limit = s.seq;
    // Picks the earliest due entry, then the lowest seq. Entries (due 1.0, seq 5), (1.0, 3) and
    // (0.9, 7) go out as 7, 3, 5. The scan restarts after each delivery because a callback may
    // have changed the list.
    for (;;) {
        auto it = s.pending.end();
        for (auto p = s.pending.begin(); p != s.pending.end(); ++p) {
            if (p->seq > limit || p->due > now) continue;
            if (it == s.pending.end() || p->due < it->due || (p->due == it->due && p->seq < it->seq)) it = p;
        }
        if (it == s.pending.end()) break;
        // Moved out and erased before the call, since a callback that queues more can reallocate
        // the vector and invalidate `it`.
        Pending p = std::move(*it);
        s.pending.erase(it);
        // A throwing listener is logged and the loop goes on, so one failure does not hold back
        // the other callbacks.
        try {
            p.deliver();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Ads SDK callback failed: {0}", e.what()));
        }
    }
}

std::vector<std::string> AdsSdk::Trace() { return S().trace; }
void AdsSdk::ClearTrace() { S().trace.clear(); }

void AdsSdk::Reset() {
    auto clock = std::move(S().clock);
    // Callbacks still pending are dropped without being delivered, and scripts and timings return
    // to their defaults.
    S() = State{};
    (void)clock;  // a test's clock does not outlive the engine run
    // Listeners live outside State, so they have to be removed one event at a time; users must
    // subscribe again after a reset.
    OnLoaded().RemoveAllListeners();
    OnLoadFailed().RemoveAllListeners();
    OnDisplayed().RemoveAllListeners();
    OnDisplayFailed().RemoveAllListeners();
    OnClicked().RemoveAllListeners();
    OnHidden().RemoveAllListeners();
    OnRevenuePaid().RemoveAllListeners();
    OnRewardReceived().RemoveAllListeners();
}
