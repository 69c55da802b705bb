/*
 * Exercises the debug layer from both sides: that the panel and its draggable handle exist in
 * development builds alone, and that they work there. Stored consent lets the facade finish
 * starting without the popup; a test then instantiates a template, presses its buttons or feeds it
 * pointer events, and reads back labels, stored values and live objects. The first three tests
 * compile in both kinds of build, the rest need RIDGELINE_DEV_TOOLS. The consent value and
 * ShowDebugWidget are static state, so they are set before CreateFacade.
 */
#include "ServicesTestSupport.h"
#include "platform/core/Scene.h"
#include "services/consent/PrivacyPolicyConstants.h"
#include "services/debug/AvailabilityLabel.h"
#include "services/debug/DebugWidget.h"
#include "services/debug/DevelopmentBuild.h"
#include "services/debug/OrvantisDebugPanel.h"
#include "services/debug/SettingsDebugInfo.h"

using namespace OrvantisSDK;

// Comparing two booleans checks both directions at once: a template missing from a development
// build fails just as one left in a release build does.
TEST_F(ServicesFixture, TheDebugPanelExistsInDevelopmentBuildsOnly) {
    EXPECT_EQ(TemplateRegistry::Find("OrvantisDebugPanel") != nullptr, DevelopmentBuild::IsDevelopmentBuild);
    EXPECT_EQ(TemplateRegistry::Find("OrvantisDebugWidget") != nullptr, DevelopmentBuild::IsDevelopmentBuild);
}

namespace {
// The handles of the debug layer under the facade.
int DebugHandles(Orvantis* facade) {
    int n = 0;
    // Each match adds true as 1. The walk covers direct children only, so a handle nested deeper
    // would not be counted.
    for (Transform* child : facade->transform()->children()) n += child->gameObject()->name.find("Debug") != std::string::npos;
    return n;
}
}  // namespace

// The handle covers whatever lies under it, so it is put up only when a developer asks (--sdk-debug).
TEST_F(ServicesFixture, UnaskedTheStartedFacadeCarriesNoDebugHandle) {
    // With the consent already stored, start-up does not wait for an answer and can finish within
    // the 120 frames.
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
    Orvantis* facade = CreateFacade();
    ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    EXPECT_EQ(DebugHandles(facade), 0);
}

TEST_F(ServicesFixture, AskedTheStartedFacadeCarriesTheDebugHandleInDevelopmentBuildsOnly) {
    PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
    Orvantis::ShowDebugWidget = true;
    Orvantis* facade = CreateFacade();
    const bool started = Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120);
    // The flag is static and would carry over into later tests. It is put back before the
    // assertion, because a failing ASSERT leaves the test at once.
    Orvantis::ShowDebugWidget = false;
    ASSERT_TRUE(started);
#ifndef RIDGELINE_DEV_TOOLS
    // The widget's code is not in this build: nothing of the debug layer hangs under the facade.
    EXPECT_EQ(DebugHandles(facade), 0);
#else
    auto widgets = FindObjectsOfType<DebugWidget>();
    // A fatal check, since the lines below index element 0.
    ASSERT_EQ(widgets.size(), 1u);
    // Under the facade, so it survives a scene load; shown, and on top of the game's canvases.
    EXPECT_TRUE(widgets[0]->transform()->IsChildOf(facade->transform()));
    EXPECT_TRUE(widgets[0]->gameObject()->activeInHierarchy());
    // Two frames let the load take effect; exactly one widget afterwards means it was neither lost
    // nor doubled.
    SceneManager::LoadScene("MainMenu");
    Engine::RunFrames(2);
    EXPECT_EQ(FindObjectsOfType<DebugWidget>().size(), 1u);
#endif
}

#ifdef RIDGELINE_DEV_TOOLS
namespace {
class DebugPanel : public ServicesFixture {
protected:
    // Brings the facade up with consent given. It returns void because gtest's fatal assertions
    // can only stand in a void function.
    void StartServices() {
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 120));
    }
    // Searches the whole tree under root by object name. The tests press the result without a null
    // check, so the names they pass must match those in the template.
    static Button* ButtonNamed(SceneObject* root, const std::string& name) {
        Transform* t = root->transform()->FindDeep(name);
        return t ? t->gameObject()->GetComponent<Button>() : nullptr;
    }
    // Scans the panel's list of type and label pairs and unwraps the stored reference to a raw
    // pointer; null means the panel has no label for that type.
    static AvailabilityLabel* Availability(OrvantisDebugPanel* panel, AdType type) {
        for (auto& [t, label] : panel->AvailabilityLabels)
            if (t == type) return label.Get();
        return nullptr;
    }
};
}  // namespace

TEST_F(DebugPanel, TestAdsUseTheLevelPlacementAndLabelsFollowAvailability) {
    EXPECT_EQ(OrvantisDebugPanel::Placement(), "debug_panel_1");
    StartServices();
    SceneObject* root = Instantiate("OrvantisDebugPanel");
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<OrvantisDebugPanel>();
    AvailabilityLabel* rewarded = Availability(panel, AdType::RewardedVideo);
    ASSERT_NE(rewarded, nullptr);
    // Read before any frame has run on the panel, so this is the text from before the first
    // availability update.
    EXPECT_EQ(rewarded->Label->text, "unknown");
    ASSERT_TRUE(Engine::RunUntil([&] { return rewarded->Label->text == "available"; }, 300));
    EXPECT_EQ(rewarded->Background->color, Color::green());

    // The Manual outcome keeps the video open until CloseCurrentAd, which gives the test time to
    // look at the labels while it shows.
    AdsSdk::QueueShowOutcome(AdsSdk::ShowOutcome::Manual);
    ButtonNamed(root, "Show rewarded")->Press();
    EXPECT_EQ(Orvantis::RewardPlacement(), "debug_panel_1");
    Engine::RunFrames(2);
    EXPECT_EQ(rewarded->Label->text, "not available");  // nothing is available while a video shows
    EXPECT_EQ(rewarded->Background->color, Color::red());
    AdsSdk::CloseCurrentAd();
    Engine::RunFrames(60);

    // The placement is worked out from the stored level at the time of the call: storing 4 turns
    // debug_panel_1 into debug_panel_4 without rebuilding the panel.
    PreferenceStore::SetInt(OrvantisDebugPanel::LevelKey, 4);
    EXPECT_EQ(OrvantisDebugPanel::Placement(), "debug_panel_4");
    ButtonNamed(root, "Close")->Press();
    Engine::RunFrames(1);
    EXPECT_TRUE(FindObjectsOfType<OrvantisDebugPanel>().empty());
}

TEST_F(DebugPanel, SettingsShowWhetherKeysAreSetNeverTheKeys) {
    // The social block has an app id but no client token, so a single settings text covers both
    // the "set" and the "empty" wording.
    Resources::AddInMemory("Orvantis/OrvantisSDKSettings", R"({"$type": "Settings",
        "AnalyticsSettings": {"IsBrisemetricsEnabled": true},
        "BrisemetricsSettings": {"AndroidApiKey": "brise-secret-1", "AndroidServerName": "EU1"},
        "SocialSdkSettings": {"AppId": "app-secret-2"},
        "MediationSdkSettings": {"SdkKey": "sdk-secret-3"}})");
    std::string all;
    // Joined into one text so that the search for the keys below covers the complete output,
    // whichever line a key might turn up in.
    for (auto& line : SettingsDebugInfo::Lines(*Orvantis::Settings())) all += line + "\n";
    EXPECT_NE(all.find("Brisemetrics: key set, server EU1"), std::string::npos) << all;
    EXPECT_NE(all.find("Social: app id set, client token empty"), std::string::npos) << all;
    EXPECT_NE(all.find("Mediation: key set"), std::string::npos) << all;
    for (const char* secret : {"brise-secret-1", "app-secret-2", "sdk-secret-3"}) EXPECT_EQ(all.find(secret), std::string::npos);
}

TEST_F(DebugPanel, ATapOpensThePanelADragMovesTheHandleAndItsPlaceIsKept) {
    StartServices();
    SceneObject* root = Instantiate("OrvantisDebugWidget");
    auto* widget = root->GetComponentInChildren<DebugWidget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->DraggableRect->anchoredPosition(), Vector2(20, 200));

    PointerEventData e;
    widget->OnPointerClick(e);
    EXPECT_EQ(FindObjectsOfType<OrvantisDebugPanel>().size(), 1u);

    // The drag adds its delta to the start position: 20 + 30 = 50 and 200 - 50 = 150.
    e.delta = {30, -50};
    widget->OnBeginDrag(e);
    widget->OnDrag(e);
    // The click arrives before OnEndDrag, so the widget must still know at this point that a drag
    // is under way.
    widget->OnPointerClick(e);  // the release after a drag is no tap
    widget->OnEndDrag(e);
    EXPECT_EQ(FindObjectsOfType<OrvantisDebugPanel>().size(), 1u);
    EXPECT_EQ(widget->DraggableRect->anchoredPosition(), Vector2(50, 150));
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat(DebugWidget::PositionXKey), 50);

    // The old widget is gone before the new one is made, so the position (50, 150) can only come
    // from what was stored.
    DestroyImmediate(root);
    SceneObject* again = Instantiate("OrvantisDebugWidget");
    EXPECT_EQ(again->GetComponentInChildren<DebugWidget>()->DraggableRect->anchoredPosition(), Vector2(50, 150));
}

TEST_F(DebugPanel, ResetSavesClearsEveryValueAndQuits) {
    StartServices();
    // An unrelated counter next to the consent value shows that the reset reaches beyond the
    // consent.
    PreferenceStore::SetInt("Orvantis.RewardedVideoCount", 3);
    SceneObject* root = Instantiate("OrvantisDebugPanel");
    ButtonNamed(root, "Reset saves")->Press();
    EXPECT_FALSE(PreferenceStore::HasKey(PrivacyPolicyConstants::GdprKey));  // the consent is asked again
    EXPECT_FALSE(PreferenceStore::HasKey("Orvantis.RewardedVideoCount"));
    // Quitting is a request the test can query; the process itself runs on.
    EXPECT_TRUE(Engine::QuitRequested());
}
#endif
