#pragma once
// The one instance of a data-asset type, loaded from the resources root under the type's simple name. A
// missing asset is not fatal: the type's defaults serve, with a warning.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace OrvantisSDK {

template <class T>
class SingletonDataAsset {
public:
    // The type's name without its namespace.
    static std::string FileName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        std::string full = status == 0 && name ? name.get() : typeid(T).name();
        auto colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

    static T* Instance() {
        auto& s = S();
        if (T* t = s.loaded.Get()) return t;
        if (s.fallback) return s.fallback.get();
        if (TryLoad()) return s.loaded.Get();
        Log::Warning("No instance of " + FileName() + " found, using default values");
        s.fallback = std::make_unique<T>();
        return s.fallback.get();
    }

    // Tries the load without making a default instance.
    static bool DoesInstanceExist() { return S().loaded || S().fallback || TryLoad(); }

private:
    struct State {
        Ref<T> loaded;  // empty again once the resources are unloaded
        std::unique_ptr<T> fallback;
    };
    // Dropped with the engine, so each run (and each test) loads afresh.
    class Lifetime final : public EngineSystem {
    public:
        void OnShutdown() override { S() = State{}; }
    };
    static State& S() {
        static State state;
        static Lifetime lifetime;
        static const bool added = (Engine::AddSystem(&lifetime), true);
        (void)added;
        return state;
    }
    static bool TryLoad() {
        T* t = dynamic_cast<T*>(Resources::LoadAsset(FileName()));
        if (t) S().loaded = t;
        return t != nullptr;
    }
};

}  // namespace OrvantisSDK
