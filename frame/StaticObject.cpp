/*
 * Configures and starts the network-time worker with the first instance and stops it with that
 * instance.
 */
#include "frame/StaticObject.h"

#include "frame/NetworkTime.h"
#include "platform/core/Scene.h"

void StaticObject::Awake() {
    if (Instance) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    NetworkTimeSettings settings = NetworkTime::Settings();
    settings.UsePool = UsePoolForNetworkTime;
    NetworkTime::Configure(settings);
    NetworkTime::Run();
}

void StaticObject::OnDestroy() {
    // A removed copy also ends here and must leave the running worker alone.
    if (Instance.Get() != this) return;
    NetworkTime::Stop();
    Instance.Reset();
}
