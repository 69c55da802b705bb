#pragma once
// A "new" badge on a menu button: shown while its stored flag "PPNotification_" + key is 1, raised by game
// events (Activate) and cleared when the player looks (Viewed).
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class PPNotification : public SceneComponent {
public:
    static constexpr const char* Prefix = "PPNotification_";
    static inline StaticEvent<const std::string&> GlobalUpdateEvent;
    std::string PPKey;
    Ref<SceneObject> Target;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Viewed();
    static void Activate(const std::string& key);

private:
    void Refresh();
    ListenerToken _token = 0;
};
