#pragma once
// The home base's scene singleton: answers whether the base has been opened.
#include "platform/core/Object.h"

namespace MetaBase {

class MetaBaseController : public SceneComponent {
public:
    // The latest created.
    static inline Ref<MetaBaseController> Instance;
    static constexpr const char* BaseUnlockKey = "MetaBaseUnlocked";

    // The stored flag equals 1.
    static bool BaseUnlocked();
    void EnableBase() {}

    void Awake() override { Instance = this; }
};

}  // namespace MetaBase
