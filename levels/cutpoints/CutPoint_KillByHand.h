#pragma once
// The user kills an enemy soldier by hand: the soldier's shoot target goes, he drops his gun, and his
// "KillEnd" event kills him. A soldier already dead when the scene starts is simply skipped.
#include "levels/cutpoints/CutPoint.h"

class SimpleBot;

class CutPoint_KillByHand : public CutPoint {
public:
    Ref<SimpleBot> Bot;
    bool _killEnd = false;
    SceneEvent<> EndEvent;

    void OnPlayerEnter() override;
    void OnBotAnimationEvent(const std::string& key);

private:
    Routine KillIE();
    ListenerToken _botToken = 0;
    Ref<Object> _botListener;
};
