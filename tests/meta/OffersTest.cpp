// The offer hub shows one offer at a time and never during a tutorial step, with a way out for an offer
// that never ends; the dialogs settle exactly one answer; the per-level and timed offers show when they
// should, count down from the network clock and leave their open button.
#include <string>
#include <vector>

#include "frame/GameConfig.h"
#include "frame/NetworkClock.h"
#include "frame/PreferenceStoreEx.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/PopupContainer.h"
#include "frame/ui/SuccessfulActionView.h"
#include "levels/LevelManager.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "meta/offers/PerLevelOfferController.h"
#include "meta/offers/OfferCarousel.h"
#include "meta/offers/OfferDialog.h"
#include "meta/offers/OfferWeaponItem.h"
#include "combat/weapons/WeaponDataSO.h"
#include "meta/offers/OffersHub.h"
#include "meta/offers/TimeOfferController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "support/UiFixture.h"
#include "tests/frame/UiToolkitFixture.h"

using Vorn::UISystem::UIScreenView;
using Response = SpecialOfferDialog::ResponseTypes;

namespace {

// A popup screen with a screen's own transition (a quarter-second fade).
UIScreenView* MakeView(const std::string& name, Transform* parent) {
    return MakeScreen(parent, name, Vorn::UISystem::AnimType::Fade, 0.25f, Vorn::UISystem::ScreenTypes::Popup);
}

// The object is switched off after its components are added, so a notification starts hidden and
// only becomes visible when a dialog shows it for an answer.
SuccessfulActionView* Notification(const std::string& name, Transform* parent) {
    auto* r = RectTransform::Create(name, parent);
    r->gameObject()->AddComponent<CanvasGroup>();
    auto* n = r->gameObject()->AddComponent<SuccessfulActionView>();
    r->gameObject()->SetActive(false);
    return n;
}

// An offer popup: the dialog on the popup's object, its two confirmations inside the popup screen.
SceneObject* BuildOfferPopup(Transform* parent) {
    auto* r = RectTransform::Create("OfferPopup", parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    auto* popup = r->gameObject()->AddComponent<DialogPopup>();
    // With this off, a reply alone does not close the popup. The failure case that keeps the popup
    // open relies on it.
    popup->HideAfterReply = false;
    popup->PopupView = MakeView("PopupView", r->transform());
    auto* dialog = r->gameObject()->AddComponent<SpecialOfferDialog>();
    dialog->OwnerPopup = popup;
    // Both confirmations are children of the popup screen, so hiding that screen hides them with
    // it.
    dialog->SuccessfulNotification = Notification("Success", popup->PopupView->transform());
    dialog->FailureNotification = Notification("Failure", popup->PopupView->transform());
    auto* time = RectTransform::Create("Time", popup->PopupView->transform())->gameObject()->AddComponent<Text>();
    dialog->TimeView = time;
    return r->gameObject();
}
// Registered while static objects are built, before a test runs. The first string is the key that
// TryBuild and TemplateRegistry::Find look up, so the two must stay in step.
const TemplateRegistration s_popup("Tests/OfferPopup", "tests-offer-popup", &BuildOfferPopup);

// A popup without a SpecialOfferDialog. The per-level test uses it as a template that exists but
// cannot serve as an offer.
SceneObject* BuildPlainPopup(Transform* parent) {
    auto* r = RectTransform::Create("PlainPopup", parent);
    auto* popup = r->gameObject()->AddComponent<DialogPopup>();
    popup->PopupView = MakeView("PopupView", r->transform());
    return r->gameObject();
}
const TemplateRegistration s_plain("Tests/PlainPopup", "tests-plain-popup", &BuildPlainPopup);

// Builds the button that stands in for a declined offer. GetButton is the control the tests press
// and TimeView is the text they read.
SceneObject* BuildOpenButton(Transform* parent) {
    auto* r = RectTransform::Create("OpenButton", parent);
    r->SetSizeDelta({200, 80});
    auto* b = r->gameObject()->AddComponent<TimeOfferOpenButton>();
    b->GetButton = r->gameObject()->AddComponent<Button>();
    b->TimeView = RectTransform::Create("Time", r->transform())->gameObject()->AddComponent<Text>();
    return r->gameObject();
}
const TemplateRegistration s_button("Tests/OpenButton", "tests-offer-open-button", &BuildOpenButton);

// An offer source that records when it was called and ends when told.
class FakeOffer : public SceneComponent, public ISpecialOffer {
public:
    std::string Key;
    // Points at the fixture's vector, which the fakes made by Offer() share, so one list holds the
    // call order across offers. With null, nothing is recorded.
    std::vector<int>* calls = nullptr;
    // Starts as true because an offer that has not been called is not showing. Call() clears it,
    // and either the test or the hub's time-out sets it again.
    bool ended = true;
    std::string GetKey() const override { return Key; }
    bool IsShowEnd() const override { return ended; }
    void SetIsShowEnd(bool v) override { ended = v; }
    void Call() override {
        ended = false;
        // The frame number is stored rather than a count, so a test can measure how many frames
        // the hub waited.
        if (calls) calls->push_back(Time::frameCount());
    }
};

// Each test gets a fresh scene with a popup container and an offer hub. State that outlives a
// scene, such as the runtime data and the level index, is reset here because the next test would
// otherwise inherit it.
class OffersTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, as the objects below are attached to root.
        UiFixture::SetUp();
        // Runtime data holds marks that last for one run of the app, such as an offer already
        // shown in this session. The tests share one process, so without this a mark from one test
        // would suppress an offer in another.
        GameConfig::RuntimeData.clear();
        LevelManager::GlobalLevelIndex(1);
        auto* popups = RectTransform::Create("Popups", root->transform());
        popups->SetAnchors({0, 0}, {1, 1});
        popups->SetSizeDelta({0, 0});
        popups->gameObject()->AddComponent<PopupContainer>();
        popupsRoot = popups->transform();
        auto* hubRect = RectTransform::Create("Hub", root->transform());
        hub = hubRect->gameObject()->AddComponent<SpecialOffersHub>();
        // Declined timed offers put their open buttons under this object, and the carousel hands
        // its buttons back to it.
        hub->OpenButtonsRoot = RectTransform::Create("OpenButtons", root->transform());
    }
    // The runtime data is cleared after the scene is torn down, so marks written during the
    // teardown are removed too.
    void TearDown() override {
        UiFixture::TearDown();
        GameConfig::RuntimeData.clear();
    }
    // The offer is created but not queued; the test passes it to SpecialOffersHub::AddOffer when
    // it wants it in line.
    FakeOffer* Offer(const std::string& key) {
        auto* o = SceneObject::Create(key)->AddComponent<FakeOffer>();
        o->Key = key;
        o->calls = &calls;
        return o;
    }
    static SpecialOfferDialog* BuildDialog() {
        DialogPopup* popup = nullptr;
        // EXPECT is used because an ASSERT macro returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(DialogPopup::TryBuild("Tests/OfferPopup", popup));
        popup->Show();
        return SpecialOfferDialog::Of(popup);
    }
    // Looks at the popup's screen, not at the popup object, since the screen is what is switched
    // off when a popup hides. A null dialog or owner counts as not shown.
    static bool PopupShown(SpecialOfferDialog* d) { return d && d->OwnerPopup && d->OwnerPopup->PopupView->gameObject()->activeSelf(); }
    NetworkClock* Clock() {
        auto* c = SceneObject::Create("Clock")->AddComponent<NetworkClock>();
        return c;
    }
    // Builds a timed offer without starting it. Callers set their flags on the result first and
    // then call TryActive. The key separates the stored state of one deal from another, so two
    // controllers with the same key share it.
    TimeOfferController* Timed(NetworkClock* clock, const std::string& key = "TimeOffer") {
        // Holds back the wake-up of the new component until the function returns, so the
        // controller wakes with its key, clock and templates already set.
        CreationBatch batch;
        auto* o = SceneObject::Create("Timed_" + key);
        auto* t = o->AddComponent<TimeOfferController>();
        t->Key = key;
        t->Clock = clock;
        t->Popup = TemplateRegistry::Find("Tests/OfferPopup");
        t->OpenButtonTemplate = TemplateRegistry::Find("Tests/OpenButton");
        return t;
    }
    // Frames until the hub has called its next offer and that offer's popup is up.
    SpecialOfferDialog* DialogOf(TimeOfferController* t) {
        // Gives up after 600 frames and then returns null, so a caller has to check the result
        // before using it. The limit leaves room for the hub's delay of about 60 frames.
        Engine::RunUntil([&] { return t->PopupDialog() != nullptr; }, 600);
        return t->PopupDialog();
    }

    Transform* popupsRoot = nullptr;
    SpecialOffersHub* hub = nullptr;
    std::vector<int> calls;
};

}  // namespace

TEST_F(OffersTest, HubWaitsForTheTutorialThenShowsOffersOneAfterAnother) {
    auto* step = SceneObject::Create("Step")->AddComponent<TutorialObject>();
    step->UseKey = false;
    // The step has to be active, or the wait checked below would prove nothing.
    ASSERT_TRUE(step->TryActivate());
    FakeOffer* first = Offer("First");
    FakeOffer* second = Offer("Second");
    SpecialOffersHub::AddOffer(first);
    SpecialOffersHub::AddOffer(second);
    // The same offer is added a second time while it still waits. The queue must keep its two
    // entries, or the first offer would be called twice.
    SpecialOffersHub::AddOffer(first);
    EXPECT_EQ(SpecialOffersHub::OffersQueue().size(), 2u) << "queued once";

    // 300 frames is about five times the delay measured below, so an empty list shows that the
    // tutorial holds the hub back and not the delay.
    Engine::RunFrames(300);
    EXPECT_TRUE(calls.empty()) << "nothing while the step shows";
    // Waiting offers do not make the hub busy; it is busy only once it has called one.
    EXPECT_FALSE(hub->IsBusy());
    step->Complete();
    const int completedAt = Time::frameCount();
    ASSERT_TRUE(Engine::RunUntil([&] { return !calls.empty(); }, 200));
    // The tests run at 60 frames a second, so the delay is about one second. The range of 59 to 63
    // allows for the frames in which the hub notices the change.
    EXPECT_GE(calls[0] - completedAt, 59) << "a safety delay after the step";
    EXPECT_LE(calls[0] - completedAt, 63);
    EXPECT_TRUE(hub->IsBusy());

    Engine::RunFrames(100);
    EXPECT_EQ(calls.size(), 1u) << "one at a time";
    first->ended = true;
    const int endedAt = Time::frameCount();
    Engine::Step();
    ASSERT_EQ(calls.size(), 2u);
    // The safety delay belongs to the tutorial and does not apply between offers: the hub sees the
    // end and calls the next one in the same frame.
    EXPECT_EQ(calls[1], endedAt + 1) << "the next offer in the frame the first is seen to end";

    // The second never reports its end: after two minutes it counts as ended.
    LogCapture log;
    FakeOffer* third = Offer("Third");
    SpecialOffersHub::AddOffer(third);
    // The second offer was called just before this point. 119 s is 7140 frames, short of the 7200
    // that make up the limit, so the third must still wait. The next wait adds up to 120 frames
    // and so crosses the limit.
    Engine::RunFrames(60 * 119);
    EXPECT_EQ(calls.size(), 2u);
    ASSERT_TRUE(Engine::RunUntil([&] { return calls.size() == 3; }, 120));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Offer 'Second' did not end within 120 s"));
    // The hub sets the flag on the offer itself, so the offer and the hub agree that it is over.
    EXPECT_TRUE(second->IsShowEnd());

    // An offer destroyed while queued is skipped; the hub's destruction empties the queue.
    third->ended = true;
    FakeOffer* gone = Offer("Gone");
    SpecialOffersHub::AddOffer(gone);
    // The queue holds an entry for an object that no longer exists, and the hub has to cope with
    // that without touching it.
    DestroyImmediate(gone->gameObject());
    SpecialOffersHub::AddOffer(Offer("Left"));
    // One offer is still waiting when the hub goes. The queue is reached through static functions,
    // so entries left in it would pass to the hub of the next test.
    DestroyImmediate(hub->gameObject());
    EXPECT_TRUE(SpecialOffersHub::OffersQueue().empty());
}

TEST_F(OffersTest, DialogSettlesOneAnswerEachWay) {
    struct Case {
        const char* what;
        std::function<void(SpecialOfferDialog*)> act;
        Response answer;
        // Counted from the moment the case acts. 0 allows an immediate answer, 100 demands that
        // the confirmation has played first, and a negative number means that no answer may come.
        int earliestFrame;  // confirmations play before the answer settles
        bool popupStays;
    };
    const std::vector<Case> cases = {
        {"cancel at once", [](SpecialOfferDialog* d) { d->SendCancel(); }, Response::Cancel, 0, false},
        {"success after its confirmation", [](SpecialOfferDialog* d) { d->SendSuccess(); }, Response::Success, 100, false},
        {"failure kept open", [](SpecialOfferDialog* d) { d->DontHideAfterFail = true; d->SendFailure(); }, Response::Failure, 100, true},
        {"a confirmation cut short still settles",
         [](SpecialOfferDialog* d) {
             // The confirmation starts and is hidden in the same frame. The answer must not depend
             // on the confirmation running to its end, or the offer would hang.
             d->SendSuccess();
             d->SuccessfulNotification->Hide();
         },
         Response::Success, 0, false},
        {"closed without an answer is a decline", [](SpecialOfferDialog* d) { d->OwnerPopup->Hide(); }, Response::Cancel, 0, false},
        {"an unknown answer does nothing", [](SpecialOfferDialog* d) { d->SendResponse(7); }, Response::Cancel, -1, true},
    };
    for (const Case& c : cases) {
        // Ref reads as null once its object is destroyed, which lets the checks below ask about a
        // popup that may be gone. A plain pointer would dangle here.
        Ref<SpecialOfferDialog> dialog = BuildDialog();  // an answered popup destroys itself
        // Half a second, twice the popup's quarter-second fade, so each case acts on a popup that
        // is fully open.
        Engine::RunFrames(30);
        std::vector<std::string> events;
        dialog->SuccessEvent.AddListener([&] { events.push_back("success"); });
        dialog->FailureEvent.AddListener([&] { events.push_back("failure"); });
        std::vector<Response> results;
        int settledAt = -1;
        // Collecting results in a list, and not keeping only the last one, is what exposes an
        // answer that settles twice.
        dialog->ResultEvent.AddListener([&](Response r) {
            results.push_back(r);
            settledAt = Time::frameCount();
        });
        const int start = Time::frameCount();
        c.act(dialog.Get());
        // 300 frames leave time for a late second answer to show up after the confirmation.
        Engine::RunFrames(300);
        if (c.earliestFrame < 0) {
            EXPECT_TRUE(results.empty()) << c.what;
        } else {
            ASSERT_EQ(results, std::vector<Response>{c.answer}) << c.what;
            // There is no separate event for a cancel: declining raises FailureEvent as a failure
            // does. Only ResultEvent tells the two apart.
            EXPECT_EQ(events, std::vector<std::string>{c.answer == Response::Success ? "success" : "failure"}) << c.what;
            EXPECT_GE(settledAt - start, c.earliestFrame) << c.what;
        }
        if (c.popupStays) {
            ASSERT_TRUE(dialog) << c.what;
            EXPECT_TRUE(PopupShown(dialog.Get())) << c.what;
            // The popup stays, but the confirmation over it must be gone so that the player can
            // try again.
            EXPECT_FALSE(dialog->FailureNotification->gameObject()->activeSelf()) << c.what;
        } else {
            EXPECT_FALSE(dialog && PopupShown(dialog.Get())) << c.what;
        }
        // The listeners refer to variables of this loop pass, so a dialog that is still alive must
        // be removed before those variables go.
        if (dialog) DestroyImmediate(dialog->gameObject());
    }
}

TEST_F(OffersTest, PerLevelOfferShowsOnceAtEachChosenLevel) {
    auto enter = [&](int level) {
        // The level is set before the offer is created, because the offer decides by the level it
        // finds when it comes to life.
        LevelManager::GlobalLevelIndex(level);
        // The batch ends as the lambda returns, so ShowOnLevels and Popup are filled in before the
        // offer wakes.
        CreationBatch batch;
        auto* offer = SceneObject::Create("PerLevel")->AddComponent<PerLevel_SpecialOfferController>();
        offer->ShowOnLevels = {3, 5};
        offer->Popup = TemplateRegistry::Find("Tests/OfferPopup");
        return offer;
    };
    // Each visit to the scene; "shown" when its popup came up.
    struct Visit {
        int level;
        bool shown;
    };
    // Level 1 is not listed. Level 3 shows and is stored, so the second visit to 3 stays quiet.
    // Level 4 is not listed, and 5 differs from the stored 3, so it shows once and then not again.
    // Each visit uses a new controller, so only the stored value can carry this over.
    for (Visit v : {Visit{1, false}, Visit{3, true}, Visit{3, false}, Visit{4, false}, Visit{5, true}, Visit{5, false}}) {
        PerLevel_SpecialOfferController* offer = nullptr;
        {
            offer = enter(v.level);
        }
        // For a visit that shows nothing this runs out after 150 frames, well past the hub's
        // delay, so a missing dialog is a real result and not an early look.
        Engine::RunUntil([&] { return offer->Dialog() != nullptr; }, 150);
        EXPECT_EQ(offer->Dialog() != nullptr, v.shown) << "level " << v.level;
        if (offer->Dialog()) {
            EXPECT_FALSE(offer->IsShowEnd());
            offer->Dialog()->SendCancel();
            // No frame is stepped in between: the offer reports its end as soon as the answer is
            // given, and the hub can move on.
            EXPECT_TRUE(offer->IsShowEnd());
        } else {
            // An offer with nothing to show must count as ended, or the hub would wait for it.
            EXPECT_TRUE(offer->IsShowEnd());
        }
        DestroyImmediate(offer->gameObject());
        Engine::RunFrames(2);
    }
    // A single number is kept, the last level shown, and not a list of levels.
    EXPECT_EQ(PreferenceStore::GetInt("SpecialOffer_ShowPreLevel_AID"), 5);

    // A popup that cannot be built ends the offer at once and stores nothing; reset lets it show again.
    PreferenceStore::SetInt("SpecialOffer_ShowPreLevel_AID", 0);
    LevelManager::GlobalLevelIndex(3);
    PerLevel_SpecialOfferController* broken = nullptr;
    {
        CreationBatch batch;
        broken = SceneObject::Create("Broken")->AddComponent<PerLevel_SpecialOfferController>();
        broken->ShowOnLevels = {3};
        broken->Popup = TemplateRegistry::Find("Tests/PlainPopup");  // no offer dialog on it
    }
    // Leaving the queue means that the hub has called the offer. The extra step after it lets the
    // hub notice that the offer has already ended.
    ASSERT_TRUE(Engine::RunUntil([&] { return !SpecialOffersHub::IsQueued(broken); }, 150));
    Engine::Step();
    EXPECT_TRUE(broken->IsShowEnd());
    EXPECT_FALSE(hub->IsBusy());
    // Still the 0 written above. Storing the level here would use up the offer without the player
    // having seen it.
    EXPECT_EQ(PreferenceStore::GetInt("SpecialOffer_ShowPreLevel_AID"), 0);
    broken->ResetLevel();
    // The reset stores -1, which matches no level, so each listed level can show again.
    EXPECT_EQ(PreferenceStore::GetInt("SpecialOffer_ShowPreLevel_AID"), -1);
}

TEST_F(OffersTest, TimedOfferCountsDownFromTheClockAndLeavesAnOpenButtonUntilItRunsOut) {
    NetworkClock* clock = Clock();
    TimeOfferController* offer = Timed(clock);
    // The offer is started while the clock has had no answer yet. It has to wait for one, and -1
    // is its value for a countdown that has not begun.
    offer->TryActive();
    Engine::RunFrames(120);
    EXPECT_EQ(offer->EndTime(), -1) << "no countdown before the clock is current";
    EXPECT_EQ(offer->TimeLeftString(), "-");

    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1000);
    Engine::Step();
    // The controller's own duration is left alone and comes to 30 s: 1000 + 30 = 1030. The end is
    // stored as a point in time, so later clock answers change the time left but not the end.
    EXPECT_EQ(offer->EndTime(), 1030);
    SpecialOfferDialog* dialog = DialogOf(offer);
    ASSERT_NE(dialog, nullptr);
    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1010);
    Engine::Step();
    // 1030 - 1010 = 20 seconds. The popup's text must agree with the controller's.
    EXPECT_EQ(offer->TimeLeftString(), "0:00:20");
    EXPECT_EQ(dialog->TimeView->text, "0:00:20");
    // The smooth clock counts on between answers.
    Engine::RunFrames(61);
    // 61 frames is just over one second, so one second is gone without a new answer from the
    // clock.
    EXPECT_EQ(offer->TimeLeftString(), "0:00:19");

    // Closed without taking: the open button appears under the hub's root.
    dialog->SendCancel();
    // The decline is recorded at once, while the button is made by the next update, hence the step
    // after it.
    EXPECT_TRUE(offer->ClosedFromUser());
    Engine::Step();
    TimeOfferOpenButton* button = offer->OpenButton();
    ASSERT_NE(button, nullptr);
    // Being a child of the root and being in the hub's list are separate things. The carousel
    // reads the list and moves the button elsewhere.
    EXPECT_EQ(button->transform()->parent(), hub->OpenButtonsRoot->transform());
    EXPECT_EQ(SpecialOffersHub::OpenButtonsList(), std::vector<TimeOfferOpenButton*>{button});
    EXPECT_EQ(button->TimeView->text, "0:00:19");

    // Its click is ignored while another offer shows, and queues the popup again otherwise.
    FakeOffer* other = Offer("Other");
    SpecialOffersHub::AddOffer(other);
    // The hub must have called the other offer, and not merely queued it, before the press is a
    // fair test.
    ASSERT_TRUE(Engine::RunUntil([&] { return hub->IsBusy(); }, 120));
    button->GetButton->Press();
    EXPECT_FALSE(SpecialOffersHub::IsQueued(offer));
    other->ended = true;
    // The hub has to see the end of the other offer first; until then it is busy and the press
    // would be ignored again.
    Engine::Step();
    button->GetButton->Press();
    EXPECT_TRUE(SpecialOffersHub::IsQueued(offer));
    // The condition asks for a dialog that is not the earlier one, since the old popup may linger
    // for a while after its answer.
    ASSERT_TRUE(Engine::RunUntil([&] { return offer->PopupDialog() != dialog && offer->PopupDialog(); }, 120));
    offer->PopupDialog()->SendCancel();

    // Offline: the time is not shown, and the button waits for a current clock.
    clock->OnTimeUpdate(NetworkTime::TimeType::OfflineTime, 1012);
    Engine::Step();
    EXPECT_EQ(offer->TimeLeftString(), "-");
    // Going offline removes the button but does not end the deal. When online time returns, the
    // button comes back with 1030 - 1020 = 10 seconds, which shows that the end time was kept.
    EXPECT_EQ(offer->OpenButton(), nullptr);
    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1020);
    Engine::Step();
    ASSERT_NE(offer->OpenButton(), nullptr);
    EXPECT_EQ(offer->OpenButton()->TimeView->text, "0:00:10");

    // At the end time the deal is over: the button goes.
    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1030);
    Engine::Step();
    // The end time itself is already too late: with 0 seconds left the deal is not available.
    EXPECT_FALSE(offer->IsAvailable());
    EXPECT_EQ(offer->TimeLeftString(), "EXPIRED");
    // The expiry is seen in one update and the button is gone by the next, so a second step is
    // needed.
    Engine::Step();
    EXPECT_EQ(offer->OpenButton(), nullptr);
    EXPECT_TRUE(SpecialOffersHub::OpenButtonsList().empty());
}

// The device's clock never sets a deal's end: without network time only a deal that never started may be
// offered, and only when it says so; it then runs without a countdown until network time comes.
TEST_F(OffersTest, WithoutNetworkTimeOnlyADealNeverStartedIsOfferedAndItsCountdownWaits) {
    NetworkClock* clock = Clock();
    struct Case {
        const char* key;
        bool offerWithout;
        int64_t storedEnd;
        bool offered;
    };
    TimeOfferController* offline = nullptr;
    // Waits has no permission to run without network time. Started has it, but its countdown has
    // begun, and although 1500 lies after the device's 1000, that clock is not accepted as proof.
    // Only Offline has both the permission and no stored end.
    for (const Case& c : {Case{"Waits", false, -1, false}, Case{"Started", true, 1500, false}, Case{"Offline", true, -1, true}}) {
        SCOPED_TRACE(c.key);
        TimeOfferController* t = Timed(clock, c.key);
        t->OfferWithoutNetworkTime = c.offerWithout;
        // Written after the controller woke but before TryActive, so the controller must take the
        // stored end into account from there on. A value of -1 leaves the store untouched, as for
        // a deal that never started.
        if (c.storedEnd > 0) PreferenceStoreEx::SetLong(t->GetKey() + "_EndTime", c.storedEnd);
        t->TryActive();
        clock->OnTimeUpdate(NetworkTime::TimeType::OfflineTime, 1000);
        // Twice the hub's usual delay, so a deal that was wrongly queued would have its popup by
        // now.
        Engine::RunFrames(120);
        EXPECT_EQ(t->PopupDialog() != nullptr, c.offered);
        EXPECT_EQ(t->WithoutNetworkTime(), c.offered);
        EXPECT_EQ(t->EndTime(), c.storedEnd) << "nothing stored from the device's clock";
        if (c.offered) offline = t;
    }
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->TimeLeftString(), "-");
    EXPECT_EQ(offline->PopupDialog()->TimeView->text, "-");
    // Declined, it keeps its open button without a clock.
    offline->PopupDialog()->SendCancel();
    Engine::Step();
    // Unlike the timed deal that lost its clock, this one keeps a button, since it has no
    // countdown that the device's time could distort.
    ASSERT_NE(offline->OpenButton(), nullptr);
    EXPECT_EQ(offline->OpenButton()->TimeView->text, "-");

    // The first network time starts its countdown.
    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 2000);
    Engine::Step();
    EXPECT_FALSE(offline->WithoutNetworkTime());
    // 2000 + 30: the countdown starts from the first network answer and not from the moment the
    // deal was first shown, so the time spent offline costs the player nothing.
    EXPECT_EQ(offline->EndTime(), 2030);
    EXPECT_EQ(offline->OpenButton()->TimeView->text, "0:00:30");
}

TEST_F(OffersTest, TakenInfiniteAndOncePerRunDeals) {
    NetworkClock* clock = Clock();
    clock->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 5000);

    // Taken: over for good.
    TimeOfferController* taken = Timed(clock, "Taken");
    taken->TryActive();
    SpecialOfferDialog* dialog = DialogOf(taken);
    ASSERT_NE(dialog, nullptr);
    dialog->SendSuccess();
    // Longer than a decline would take, because the success confirmation plays before the answer
    // settles.
    ASSERT_TRUE(Engine::RunUntil([&] { return taken->IsShowEnd(); }, 400));
    EXPECT_TRUE(taken->Taken());
    EXPECT_FALSE(taken->Active());
    // A declined deal leaves a button behind; a taken one must not, or it could be bought again.
    EXPECT_EQ(taken->OpenButton(), nullptr);
    // Activated again on a later visit, with or without network time, it is neither offered nor waited on,
    // and what the store keeps of it stays as it was.
    for (auto type : {NetworkTime::TimeType::OfflineTime, NetworkTime::TimeType::OnlineTime}) {
        LogCapture log;
        TimeOfferController* again = Timed(clock, "Taken");
        // Allows the offer without network time, so in the offline pass only the stored fact that
        // it was taken can hold it back.
        again->OfferWithoutNetworkTime = true;
        // Read before TryActive, so the comparison below would catch a countdown that was started
        // anew.
        const int64_t end = again->EndTime();
        again->TryActive();
        clock->OnTimeUpdate(type, 6000);
        Engine::RunFrames(60);
        EXPECT_FALSE(again->Active());
        EXPECT_FALSE(SpecialOffersHub::IsQueued(again));
        EXPECT_EQ(again->PopupDialog(), nullptr);
        EXPECT_EQ(again->EndTime(), end);
        EXPECT_TRUE(again->Taken());
        EXPECT_FALSE(log.Contains("Timed offer")) << "a taken deal is not offered";
        // Removed before the next pass, so that pass starts from the store alone.
        DestroyImmediate(again->gameObject());
    }

    // Infinite: no clock needed, never expires.
    TimeOfferController* forever = Timed(nullptr, "Forever");
    // Set before TryActive. Without it, a deal with no clock would have nothing to start its
    // countdown from.
    forever->InfinityDuration = true;
    forever->TryActive();
    EXPECT_EQ(forever->TimeLeftString(), "INFINITY");
    EXPECT_TRUE(forever->IsAvailable());
    ASSERT_NE(DialogOf(forever), nullptr);
    forever->PopupDialog()->SendCancel();
    Engine::Step();
    ASSERT_NE(forever->OpenButton(), nullptr);
    EXPECT_EQ(forever->OpenButton()->TimeView->text, "INFINITY");
    forever->TryCancel();
    // TryCancel takes the button away at once, with no frame in between.
    EXPECT_EQ(forever->OpenButton(), nullptr);

    // Closed earlier: queued again once in each run of the app when it shows every session.
    auto activations = [&](bool everySession) {
        // Each call makes a new controller under the same key, like a new visit to the scene. What
        // carries over is the store and the runtime data.
        TimeOfferController* t = Timed(clock, "Session");
        t->ShowPopupEverySession = everySession;
        PreferenceStore::SetInt(t->GetKey() + "_ClosedFromUser", 1);
        t->TryActive();
        Engine::Step();
        // Depending on timing, the hub may still hold the offer or may already have opened it;
        // either counts as shown again.
        const bool queued = SpecialOffersHub::IsQueued(t) || t->PopupDialog();
        // Taken out of the queue before it is destroyed, so the next call does not find a leftover
        // entry of this one.
        SpecialOffersHub::CancelOffer(t);
        DestroyImmediate(t->gameObject());
        return queued;
    };
    EXPECT_FALSE(activations(false));
    // The first call with the flag leaves a mark in the runtime data, and that mark stops the
    // second call. Clearing the data removes it, so the last call succeeds although the stored
    // decline is unchanged.
    EXPECT_TRUE(activations(true));
    EXPECT_FALSE(activations(true)) << "once per run";
    GameConfig::RuntimeData.clear();  // a new run of the app
    EXPECT_TRUE(activations(true));

    // The current time comes first and the end second. 27 * 3600 + 61 seconds is 27 hours, 1
    // minute and 1 second: hours run past 24 and are not turned into days.
    EXPECT_EQ(TimeOfferController::GetTimeLeftString(0, 27 * 3600 + 61), "27:01:01");
    // 3661 seconds is 1:01:01, and the short form drops the seconds.
    EXPECT_EQ(TimeOfferController::GetTimeLeftShortString(0, 3661), "1:01");
    EXPECT_EQ(TimeOfferController::GetTimeLeftString(10, 5), "EXPIRED");
}

TEST_F(OffersTest, CarouselShowsASingleButtonOnceAndKeepsIt) {
    auto* rect = RectTransform::Create("Carousel", root->transform());
    rect->gameObject()->AddComponent<Vorn::UISystem::UIScreenController>();
    // Switched off before the carousel is added, so it does not start until both slots are set and
    // a button is waiting.
    rect->gameObject()->SetActive(false);
    auto* carousel = rect->gameObject()->AddComponent<SpecialOfferCarousel>();
    UIScreenView* slot0 = MakeView("Slot0", rect->transform());
    UIScreenView* slot1 = MakeView("Slot1", rect->transform());
    // MakeView builds popup screens; as slots of a carousel they have to be normal ones.
    slot0->ScreenType = slot1->ScreenType = Vorn::UISystem::ScreenTypes::Normal;
    carousel->ContentScreen0 = slot0;
    carousel->ContentScreen1 = slot1;
    auto* button = Instantiate(*TemplateRegistry::Find("Tests/OpenButton"))->GetComponent<TimeOfferOpenButton>();
    SpecialOffersHub::AddOpenButton(button);
    rect->gameObject()->SetActive(true);
    Engine::RunFrames(120);
    EXPECT_EQ(carousel->SelectedOfferButton(), button);
    EXPECT_EQ(button->transform()->parent(), slot1->transform()) << "the second slot first";
    // Twelve seconds, twice the time allowed below for moving on to a second button, so a carousel
    // that cycled with a single button would be caught.
    Engine::RunFrames(60 * 12);
    EXPECT_EQ(button->transform()->parent(), slot1->transform()) << "one button does not cycle";

    // A second button: the carousel moves on to it in the other slot and gives the first back.
    auto* next = Instantiate(*TemplateRegistry::Find("Tests/OpenButton"))->GetComponent<TimeOfferOpenButton>();
    SpecialOffersHub::AddOpenButton(next);
    ASSERT_TRUE(Engine::RunUntil([&] { return carousel->SelectedOfferButton() == next; }, 60 * 6));
    EXPECT_EQ(next->transform()->parent(), slot0->transform());
    // The first button returns only when its slot has faded out. 40 frames is more than the 15
    // that a quarter of a second takes.
    Engine::RunFrames(40);
    EXPECT_EQ(button->transform()->parent(), hub->OpenButtonsRoot->transform());
    rect->gameObject()->SetActive(false);
    // Switching the carousel off must hand back the button it holds at once, or the button would
    // stay hidden inside the inactive slot.
    EXPECT_EQ(next->transform()->parent(), hub->OpenButtonsRoot->transform());
    // The list of buttons is static, so both are taken out here and not left for the next test.
    SpecialOffersHub::RemoveOpenButton(button);
    SpecialOffersHub::RemoveOpenButton(next);
}

TEST_F(OffersTest, WeaponCardShowsTheWeaponsValuesAndZeroForAMissingOne) {
    WeaponDataSO data;
    data.Power = 900;
    // Fills both the whole and the fractional value; ValueType decides which of them the card
    // reads. PPKey is the text by which the card picks a parameter for a view, so it must match
    // exactly.
    auto param = [](const char* key, UpgradeableParameter::ValueTypes type, int i, float f) {
        UpgradeableParameter p;
        p.PPKey = key;
        p.ValueType = type;
        UpgradeableParameter::Item item;
        item.ValueI = i;
        item.ValueF = f;
        p.Items = {item};
        return p;
    };
    // No magazine parameter.
    data.Parameters = {param("伤害", UpgradeableParameter::ValueTypes::Int, 26, 0), param("射速", UpgradeableParameter::ValueTypes::Int, 650, 0),
                       param("准度", UpgradeableParameter::ValueTypes::Float, 0, 0.7f)};
    // Both this item and the weapon data live on the test's stack and are handed over by address,
    // so they must outlast the card's reading of them.
    WeaponShopItemSO item;
    item.Name = "Famas";
    item.WeaponData = AssetRef<WeaponDataSO>(&data);

    SpecialOfferWeaponItem* card = nullptr;
    {
        CreationBatch batch;  // the card fills itself when it wakes, after its views are set
        card = SceneObject::Create("Card")->AddComponent<SpecialOfferWeaponItem>();
        card->WeaponShopItem = AssetRef<WeaponShopItemSO>(&item);
        auto view = [](const char* name) {
            auto* v = SceneObject::Create(name)->AddComponent<ShopItemParamView>();
            v->ValueView = SceneObject::Create(std::string(name) + "Value")->AddComponent<Text>();
            return v;
        };
        auto text = [](const char* name) { return SceneObject::Create(name)->AddComponent<Text>(); };
        card->DamageView = view("Damage");
        card->FireRateView = view("FireRate");
        card->AccuracyView = view("Accuracy");
        card->AmmoView = view("Ammo");
        card->NameView = text("Name");
        card->PowerView = text("Power");
        card->PowerMaxView = text("PowerMax");
    }
    // The card puts the name in capitals; the item itself keeps Famas.
    EXPECT_EQ(card->NameView->text, "FAMAS");
    EXPECT_EQ(card->PowerView->text, "战力 " + std::to_string(data.GetPower()));
    EXPECT_EQ(card->PowerMaxView->text, std::to_string(data.GetMaxPower()));
    EXPECT_EQ(card->DamageView->ValueView->text, "26");
    EXPECT_EQ(card->FireRateView->ValueView->text, "650");
    // A fractional value is shown in its short form, without trailing zeros.
    EXPECT_EQ(card->AccuracyView->ValueView->text, "0.7");
    // The weapon has no magazine parameter, and the view must then show 0 and not be left empty.
    EXPECT_EQ(card->AmmoView->ValueView->text, "0");
}
