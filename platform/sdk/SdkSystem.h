#pragma once
// The engine system of a simulated SDK: it resets the SDK when the engine shuts down and, for an SDK whose
// answers arrive later (`Pumped`), delivers them at the start of each frame, before anything reads them.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

template <class Sdk, bool Pumped = false>
class SdkSystem final : public EngineSystem {
public:
    void OnInput() override {
        if constexpr (Pumped) Sdk::Pump();
    }
    void OnShutdown() override { Sdk::Reset(); }
    int Order() const override { return Pumped ? -100 : EngineSystem::Order(); }

    // Adds this SDK's one system to the engine; a second call adds nothing.
    static void Ensure() {
        static SdkSystem system;
        Engine::AddSystem(&system);
    }
};

// An SDK shipped as an object template under its TemplateName: one object that carries the SDK.
template <class Sdk>
void RegisterSdkTemplate(const char* id) {
    TemplateRegistry::Register(Sdk::TemplateName, id, [](Transform* parent) {
        SceneObject* o = SceneObject::Create(Sdk::TemplateName, parent);
        o->AddComponent<Sdk>();
        return o;
    });
}
