#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "services/IPrivacyPolicyView.h"
#include "platform/AdsSdk.h"
#include "platform/Os.h"
#include "services/Orvantis.h"
#include "services/PrivacyPolicyController.h"

// Stands in for the popup's visual template: the test presses its buttons.
class FakePrivacyView final : public SceneComponent, public OrvantisSDK::IPrivacyPolicyView {
public:
    static inline Ref<FakePrivacyView> Latest;
    std::function<void()> link, accept;
    OrvantisSDK::PrivacyPolicyTexts labels;
    void Awake() override { Latest = this; }
    void SetLabels(const OrvantisSDK::PrivacyPolicyTexts& texts) override { labels = texts; }
    void BindButtons(std::function<void()> onLink, std::function<void()> onAccept) override {
        link = std::move(onLink);
        accept = std::move(onAccept);
    }
    void UnbindButtons() override { link = accept = nullptr; }
};

inline void RegisterFakePopup() {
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

inline std::string ShippedSettingsText() {
    std::ifstream in(Resources::Root() + "/Orvantis/OrvantisSDKSettings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({});
        PreferenceStore::OpenInMemory();
        Log::SetConsoleEnabled(false);
        RegisterFakePopup();
    }
    void TearDown() override {
        Engine::Shutdown();
        Resources::AddInMemory("Orvantis/OrvantisSDKSettings", ShippedSettingsText());
    }
    // The first-scene object carrying the facade.
    OrvantisSDK::Orvantis* CreateFacade() {
        return SceneObject::Create("Orvantis")->AddComponent<OrvantisSDK::Orvantis>();
    }
};
