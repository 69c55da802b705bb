/*
 * Gives the service tests an engine in which the consent popup is built from a fake template that
 * a test drives by hand. The fixture registers that template after the engine is up; building it
 * adds the fake view first and the real controller second. The view then publishes itself through
 * a static reference, on which tests call the bound callbacks. A recording back end keeps
 * analytics events in arrival order for later queries.
 */
#pragma once
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <fstream>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "services/consent/IPrivacyPolicyView.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Os.h"
#include "services/Orvantis.h"
#include "services/consent/PrivacyPolicyController.h"

// Stands in for the popup's visual template: the test presses its buttons.
class FakePrivacyView final : public SceneComponent, public OrvantisSDK::IPrivacyPolicyView {
public:
    // Set in Awake, so it names the popup woken last. Nothing here resets it: tests expect it to
    // read as false once the popup is gone.
    static inline Ref<FakePrivacyView> Latest;
    std::function<void()> link, accept;
    OrvantisSDK::PrivacyPolicyTexts labels;
    void Awake() override { Latest = this; }
    void SetLabels(const OrvantisSDK::PrivacyPolicyTexts& texts) override { labels = texts; }
    void BindButtons(std::function<void()> onLink, std::function<void()> onAccept) override {
        link = std::move(onLink);
        accept = std::move(onAccept);
    }
    // Both functions become empty, so pressing a button after this throws std::bad_function_call.
    void UnbindButtons() override { link = accept = nullptr; }
};

inline void RegisterFakePopup() {
    // The initializer of a static local runs on the first call only, so the SetUp of later tests
    // does not register the key again.
    static bool done = [] {
        TemplateRegistry::Register(OrvantisSDK::PrivacyPolicyController::TemplateKey, "test-privacy-popup", [](Transform* parent) {
            SceneObject* o = SceneObject::Create("PrivacyPolicyPopup", parent);
            o->AddComponent<FakePrivacyView>();
            o->AddComponent<OrvantisSDK::PrivacyPolicyController>();
            return o;
        });
        return true;
    }();
    (void)done;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string ShippedSettingsText() {
    std::ifstream in(Resources::Root() + "/Orvantis/OrvantisSDKSettings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ServicesFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterFakePopup();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // A test may have replaced the settings in memory; the shipped text goes back after each
        // test so that the next one does not start from the replacement.
        Resources::AddInMemory("Orvantis/OrvantisSDKSettings", ShippedSettingsText());
    }
    // The first-scene object carrying the facade.
    OrvantisSDK::Orvantis* CreateFacade() {
        return SceneObject::Create("Orvantis")->AddComponent<OrvantisSDK::Orvantis>();
    }
};

#include "services/analytics/IAnalytics.h"

// An analytics back end that keeps what it is sent.
class RecordingBackEnd final : public OrvantisSDK::IAnalytics {
public:
    struct Sent {
        std::string name;
        OrvantisSDK::EventProperties properties;
    };
    std::vector<Sent> sent;
    void SendEvent(const std::string& name, const OrvantisSDK::EventProperties& properties) override {
        sent.push_back({name, properties});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& s : sent) out.push_back(s.name);
        return out;
    }
    // Searches from the back, so the newest event of that name wins; null if there is none. The
    // pointer goes into the vector and is good only until the next SendEvent or Clear.
    const Sent* Last(const std::string& name) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& s : sent) n += s.name == name;
        return n;
    }
    void Clear() { sent.clear(); }
};
