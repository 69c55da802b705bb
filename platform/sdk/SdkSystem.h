#pragma once
// The engine system of a simulated SDK: it resets the SDK when the engine shuts down and, for an SDK whose
// answers arrive later (`Pumped`), delivers them at the start of each frame, before anything reads them.
#include "platform/core/Engine.h"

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
