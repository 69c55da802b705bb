#pragma once
// Holds an enemy soldier in a named idle (seated, standing, talking, listening) until the player's first
// shot or the scene wakes it; then gives the rig back and starts the brain.
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class SimpleBot;
class PlayerHumanoid;
class HumanoidWeaponsController;

class BotStartIdle : public SceneComponent {
public:
    enum class StartIdleNames { None = 0, IdleSit_1 = 1, IdleStay_1 = 2, IdleStay_Talk = 3, IdleStay_Listen = 4 };

    std::string IdleName;
    bool DetectPlayerShooting = true;
    SceneEvent<> EnterEvent;
    SceneEvent<> EndEvent;

    bool canActive() const { return !IdleName.empty(); }
    bool IsIdle() const { return _isIdle; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ToIdleState();
    void ToNormalState();

    static const char* ToString(StartIdleNames name);

private:
    Routine StartIE();
    void Unsubscribe();

    Ref<SimpleBot> _bot;
    Ref<PlayerHumanoid> _player;
    Ref<HumanoidWeaponsController> _subscribedTo;
    ListenerToken _shootToken = 0;
    bool _isIdle = false;
};
